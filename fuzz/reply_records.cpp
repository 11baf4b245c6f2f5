// Any bytes as a reply or push the bounded JSON parser accepts, handed to every record decoder the client
// builds from server replies and pushes (records/RecordFeeds.h lists the subsystems). Each decoder gets the
// whole value and every array and object nested in it, so a record is reached whatever envelope holds it,
// and the records a reply nests (members in groups, comments in posts, files in chapters) are fed on their
// own as well as through their parents.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/os/BoundedJson.h"
#include "records/RecordFeeds.h"
#include "support/FuzzEntry.h"
#include "support/FuzzSandbox.h"
#include "support/NestedJsonValues.h"
#include "support/QuietLogs.h"

LUMESCA_FUZZ_ENTRY(reply_records)(const std::uint8_t* data, std::size_t size) {
    // Some decoders read the logged-in user's record and the defaults: from a sandbox of the run's own.
    static const FuzzSandbox sandbox("reply-records");
    quietAppFuzzLogs();
    const auto value = os::parseBoundedJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) {
        return 0;
    }
    forEachNestedJsonValue(*value, [](const nlohmann::json& nested) {
        for (const auto feed : reply_records::kRecordFeeds) {
            feed(nested);
        }
    });
    return 0;
}
