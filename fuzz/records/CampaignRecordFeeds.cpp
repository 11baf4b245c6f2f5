// The operator events open for the user, as the events reply lists them.
#include "RecordFeeds.h"

#include "foundation/MainEventModel.h"

namespace reply_records {

void feedCampaignRecords(const nlohmann::json& value) {
    using lumesca::MainEventModel;
    requireRecord(MainEventModel::parsingEventsWithList(value).size() <= elementCount(value));
    MainEventModel::fromDictionary(value);
}

}  // namespace reply_records
