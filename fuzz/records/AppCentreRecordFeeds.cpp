// The app centre's records: the applications of its app replies with their introduction pictures, what a
// reply says and carries, and the address an application launches with.
#include "RecordFeeds.h"

#include "api/CommonHelper.h"
#include "appcentre/AppCentreReply.h"
#include "appcentre/AppModel.h"

namespace reply_records {

void feedAppCentreRecords(const nlohmann::json& value) {
    using namespace lumesca;
    const auto apps = AppModel::parsingWithArray(value);
    requireRecord(apps.has_value() == value.is_array());
    for (const auto& app : apps.value_or(AppModel::List{})) {
        requireRecord(app->separateIntroImgs().empty() == !app->intro_imgs);
    }
    AppCentreReply::message(value);
    AppCentreReply::data(value);
    CommonHelper::appLaunchUrl(value);
}

}  // namespace reply_records
