// The home tabs' records: the banner advertisements and featured news above their grids, and the version
// offer of an "uploadversion" reply.
#include "RecordFeeds.h"

#include "screens/MainDataModel.h"
#include "screens/MainTabBarVersionCheck.h"

namespace reply_records {

void feedFrameRecords(const nlohmann::json& value) {
    using namespace lumesca;
    MainDataModel home;
    requireRecord(home.parseRollAds(value) == !value.is_null());
    requireRecord(home.arrImgList().size() == home.arrAdsList().size());  // image i belongs to ad i
    home.parseInfo(value);
    requireRecord(home.infoListManager() != nullptr &&
                  home.infoListManager()->infoItems.size() <= MainDataModel::kNewsItemCount);

    // An installed build the reply's code can equal, pass or fall short of.
    if (const auto offer = versionUpdateOfferFromReply(value, "100")) {
        offer->alertContents("是否升级?");
    }
}

}  // namespace reply_records
