#pragma once

#include <memory>

namespace lumesca {

class AppModel;
class HotAppsView;

// Taps on an app grid: its "更多>" and its apps.
class HotAppsDelegate {
  public:
    virtual ~HotAppsDelegate() = default;
    virtual void clickedMoreItemOfAppsView(HotAppsView& /*view*/) {}
    virtual void appsView_SelectedItem(HotAppsView& /*view*/, const std::shared_ptr<AppModel>& /*app*/) {}
};

}  // namespace lumesca
