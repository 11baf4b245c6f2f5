// The document library's records: the documents of a search reply with their icons, the category tree of
// subjects, grades and versions, and a textbook subject.
#include "RecordFeeds.h"

#include "doclibrary/CategoryModel.h"
#include "doclibrary/DocModel.h"
#include "doclibrary/EducationSubjectItem.h"

namespace reply_records {

void feedDocLibraryRecords(const nlohmann::json& value) {
    using namespace lumesca;
    for (const auto& document : DocModel::parsingDataWithResult(value)) {
        requireRecord(!document->imageName.empty());  // every listed document has its icon
    }
    requireRecord(value.is_object() || !CategoryModel::parsingDataWithResult(value));
    EducationSubjectItem::initWithDic(value);
}

}  // namespace reply_records
