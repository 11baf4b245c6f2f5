// The choosers' entries: a key-to-text dictionary of a reply (kinship terms, the profile editor's lists)
// in the order its keys' numbers give.
#include "RecordFeeds.h"

#include "widgets/ItemChooseModel.h"

namespace reply_records {

void feedWidgetRecords(const nlohmann::json& value) {
    const auto entries = lumesca::ItemChooseModel::parsingDataWithResult(value);
    requireRecord(entries.size() == (value.is_object() ? value.size() : 0));  // one entry per key
}

}  // namespace reply_records
