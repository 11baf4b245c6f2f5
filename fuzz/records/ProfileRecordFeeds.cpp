// The profile's records: the user as the personal-detail reply describes them, with their children, and a
// child's class-network minutes.
#include "RecordFeeds.h"

#include "profile/ChildModel.h"
#include "profile/ChildrenDetailModel.h"
#include "profile/PersonalDetailModel.h"

namespace reply_records {

void feedProfileRecords(const nlohmann::json& value) {
    using namespace lumesca;
    const auto user = decodedDataObject<PersonalDetailModel>(value);
    // The role and the sex show as one of two words, or nothing.
    requireRecord(user.userType.empty() || user.userType == PersonalDetailModel::kParentWord ||
                  user.userType == PersonalDetailModel::kTeacherWord);
    requireRecord(user.sex.empty() || user.sex == PersonalDetailModel::kMaleWord ||
                  user.sex == PersonalDetailModel::kFemaleWord);
    decodedDataObject<ChildrenDetailModel>(value);
    ChildModel::fromEntry(value);
}

}  // namespace reply_records
