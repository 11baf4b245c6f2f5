// The city channel's records: rolling ads, news and past activities, resources, featured and top news, and
// the detail page each record opens.
#include "RecordFeeds.h"

#include "city/CityChannel.h"
#include "city/LocalNewsModel.h"
#include "city/LocalOldActModel.h"
#include "city/LocalRollAdsDto.h"
#include "city/NewsTopicDetail.h"
#include "city/ResourceModel.h"
#include "city/TopNewsInfo.h"

namespace reply_records {

void feedCityRecords(const nlohmann::json& value) {
    using namespace lumesca;
    decodeDataObjects<LocalRollAdsDto, LocalOldActModel, LocalNewsModel>(value);
    const auto resource = decodedDataObject<ResourceModel>(value);
    resource.isFree();
    resource.isVideo();
    resource.isBought();
    resource.isInBag();
    NewsTopicDetail::initWithData_KeyId_KeyTitle_KeyTime_KeyImg(value, "topic_id", "topic_title", "time",
                                                                "topic_img");
    TopNewsInfo::initFromDic(value);
    for (const auto kind : {CityChannel::DetailKind::News, CityChannel::DetailKind::Activity,
                            CityChannel::DetailKind::Resource}) {
        CityChannel::detailUrlOfRecord(kind, value);
    }
}

}  // namespace reply_records
