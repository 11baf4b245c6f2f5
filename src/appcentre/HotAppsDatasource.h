#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

class HotAppsView;

// What an app grid shows: the raw app objects of a reply's "data" and the grid's title.
class HotAppsDatasource {
  public:
    virtual ~HotAppsDatasource() = default;
    virtual nlohmann::json dataSourceOfAppsView(HotAppsView& view) = 0;
    virtual std::string titleOfAppsView(HotAppsView& view) = 0;
};

}  // namespace lumesca
