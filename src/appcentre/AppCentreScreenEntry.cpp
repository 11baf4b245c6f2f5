/*
 * Lets other subsystems open app-centre screens and use the app grid without knowing their
 * classes. Screens are pushed by class name and receive their input through AppCentreScreenEntry;
 * one that does not implement it gets none.
 */
#include "appcentre/AppCentreScreenEntry.h"

#include <nlohmann/json.hpp>

#include "appcentre/AppModel.h"
#include "appcentre/HotAppsView.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenRoutes.h"

namespace lumesca {

void openAppCentreApp(BaseViewController& opener, std::shared_ptr<AppModel> model) {
    // The model is captured by reference and moved out, so the callback has to run, once, before
    // this function returns.
    ScreenRoutes::pushClass(opener, "APPDetailViewController", [&model](ui::ViewController& screen) {
        if (auto entry = dynamic_cast<AppCentreScreenEntry*>(&screen)) {
            entry->setModel(std::move(model));
        }
    });
}

void openAppCentreAppTitled(BaseViewController& opener, const std::string& title) {
    openAppCentreApp(opener, AppModel::getMainViewAppModel(title));
}

void openAppCentreAppList(BaseViewController& opener) {
    ScreenRoutes::pushClass(opener, "AppListViewController", [](ui::ViewController& screen) {
        if (auto entry = dynamic_cast<AppCentreScreenEntry*>(&screen)) {
            // The default-built JSON is null, which stands for no list from the opener.
            entry->initWithFromMyApps_Data(false, nlohmann::ordered_json());
        }
    });
}

std::shared_ptr<HotAppsView> makeHotAppsView(ui::Rect frame, const std::string& type, bool needMore,
                                             std::weak_ptr<HotAppsDelegate> delegate) {
    auto view = ui::make<HotAppsView>(frame, type, needMore);
    view->setDelegate(std::move(delegate));
    return view;
}

void setHotAppsDatasource(HotAppsView& view, std::weak_ptr<HotAppsDatasource> datasource) {
    view.setDatasource(std::move(datasource));
}

std::shared_ptr<ui::View> hotAppsAsView(const std::shared_ptr<HotAppsView>& view) {
    // The upcast needs the full HotAppsView type, which the header only forward-declares.
    return view;
}

}  // namespace lumesca
