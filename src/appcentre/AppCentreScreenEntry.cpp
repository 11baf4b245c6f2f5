#include "appcentre/AppCentreScreenEntry.h"

#include <nlohmann/json.hpp>

#include "appcentre/AppModel.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenRoutes.h"

namespace lumesca {

void openAppCentreApp(BaseViewController& opener, std::shared_ptr<AppModel> model) {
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
            entry->initWithFromMyApps_Data(false, nlohmann::ordered_json());
        }
    });
}

}  // namespace lumesca
