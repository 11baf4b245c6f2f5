// The conversation lists' new-item counters, read from the new-message poll's notification and folded into
// what a list keeps.
#include "RecordFeeds.h"

#include <set>
#include <string>
#include <vector>

#include "chat/NewMsgCounters.h"

namespace reply_records {

void feedChatRecords(const nlohmann::json& value) {
    using lumesca::NewMsgCounters;
    const auto counters = NewMsgCounters::countersOf(value);
    const auto folded = NewMsgCounters::foldClassSpace(counters);
    std::set<std::string> foldedClasses;
    for (const auto& counter : folded) {
        requireRecord(counter.strType != NewMsgCounters::kHomeSchoolType);
        requireRecord(foldedClasses.insert(counter.strClassId).second);  // one counter per class
        NewMsgCounters::countOf(counter);
    }
    // Merged twice into what a list already keeps: the second batch meets the counters of the first.
    std::vector<lumesca::NewMsgModel> stored;
    NewMsgCounters::updateWithHomeSchool(stored, value);
    NewMsgCounters::updateWithHomeSchool(stored, value);
    NewMsgCounters::updateClassSpace(stored, value);
    NewMsgCounters::homeSchoolCount(stored);
}

}  // namespace reply_records
