// The account screens' records: the class, grade, subject and relation lists of registration and joining,
// the reply to a join request, and the login reply whose body the gateway encrypts.
#include "RecordFeeds.h"

#include "account/RegisterListModels.h"
#include "api/CommonHelper.h"

namespace reply_records {

void feedAccountRecords(const nlohmann::json& value) {
    using namespace lumesca;
    // One record per entry of a list, whatever the entry holds.
    requireRecord(ClassListModel::parsingClassListWithList(value).size() == elementCount(value));
    requireRecord(GradeListModel::parsingGradeListWithList(value).size() == elementCount(value));
    requireRecord(ItemInfoModel::parsingItemInfoListWithList(value).size() == elementCount(value));
    RegisterStatusModel::initWithDictionary(value);
    CommonHelper::loginResponeDataDecryptWithDictionary(value);
}

}  // namespace reply_records
