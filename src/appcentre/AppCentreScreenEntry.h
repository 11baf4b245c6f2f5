#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

class AppModel;
class BaseViewController;

// What other subsystems hand to the app-centre screens they make by class name.
class AppCentreScreenEntry {
  public:
    virtual ~AppCentreScreenEntry() = default;
    // "APPDetailViewController": the app to show, set before it is pushed.
    virtual void setModel(std::shared_ptr<AppModel> /*model*/) {}
    // "AppListViewController": the paged app list; `data` is null when the opener has no list.
    virtual void initWithFromMyApps_Data(bool /*fromMyApps*/, const nlohmann::ordered_json& /*data*/) {}
};

// How other subsystems open them, pushed on the opener's navigation stack: an app's detail page, the same
// for the app the app centre knows by that title, and the whole app list.
void openAppCentreApp(BaseViewController& opener, std::shared_ptr<AppModel> model);
void openAppCentreAppTitled(BaseViewController& opener, const std::string& title);
void openAppCentreAppList(BaseViewController& opener);

}  // namespace lumesca
