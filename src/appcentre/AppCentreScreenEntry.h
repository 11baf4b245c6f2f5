#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Geometry.h"

namespace ui {
class View;
}

namespace lumesca {

class AppModel;
class BaseViewController;
class HotAppsDatasource;
class HotAppsDelegate;
class HotAppsView;

// What other subsystems hand to the app-centre screens they make by class name.
class AppCentreScreenEntry {
  public:
    // The partner apps the home grids offer, known to the app centre by these titles.
    static constexpr const char* kFeaturedWritingAppTitle = "妙笔作文";
    static constexpr const char* kSyncClassroomTitle = "同步课堂";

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

// The app grid other screens show (the home tabs' "大家都在用"), its taps going to `delegate`. Setting its
// data source (again) reloads it; as a view it is laid out and added like any other.
std::shared_ptr<HotAppsView> makeHotAppsView(ui::Rect frame, const std::string& type, bool needMore,
                                             std::weak_ptr<HotAppsDelegate> delegate);
void setHotAppsDatasource(HotAppsView& view, std::weak_ptr<HotAppsDatasource> datasource);
std::shared_ptr<ui::View> hotAppsAsView(const std::shared_ptr<HotAppsView>& view);

}  // namespace lumesca
