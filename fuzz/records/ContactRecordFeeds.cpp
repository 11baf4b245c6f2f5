// The contacts' records: a person the server search found (and the contact record made of it), a student of
// a class's records, and a member of a recipient group.
#include "RecordFeeds.h"

#include "contacts/Friend.h"
#include "contacts/SearchContactModel.h"
#include "contacts/StudentDocumentModel.h"

namespace reply_records {

void feedContactRecords(const nlohmann::json& value) {
    using namespace lumesca;
    SearchContactModel::modelWithDictionary(value)->asContacter();
    StudentDocumentModel::fromDictionary(value);
    Friend::friendWithDict(value);
}

}  // namespace reply_records
