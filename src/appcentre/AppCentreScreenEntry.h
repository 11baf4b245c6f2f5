#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

class AppModel;

// What other subsystems hand to the app-centre screens they make by class name.
class AppCentreScreenEntry {
  public:
    virtual ~AppCentreScreenEntry() = default;
    // "APPDetailViewController": the app to show, set before it is pushed.
    virtual void setModel(std::shared_ptr<AppModel> /*model*/) {}
    // "AppListViewController": the paged app list; `data` is null when the opener has no list.
    virtual void initWithFromMyApps_Data(bool /*fromMyApps*/, const nlohmann::ordered_json& /*data*/) {}
};

}  // namespace lumesca
