// Any bytes as the statistics SDK's queue file, which sits in Caches where anything with access to the
// sandbox can damage or replace it: the SDK reads it, gives every queued event an identity and appends one.
// After that every event has an identity of its own (uploads are matched to events by identity), the new
// event is last, and the file, once written, reads back as the queue that was returned, identities included.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "support/FuzzEntry.h"
#include "support/FuzzSandbox.h"
#include "support/QuietLogs.h"
#include "vtrexpress/VTREQueueIdentities.h"

namespace {

// The queue file, in a folder of the run's own.
class StatisticsQueueFuzzFolder {
  public:
    StatisticsQueueFuzzFolder() : folder_("statistics-queue") {}

    std::filesystem::path file() const { return folder_.path() / "vtre" / "vtrexpress.plist"; }

  private:
    FuzzFolder folder_;
};

}  // namespace

LUMESCA_FUZZ_ENTRY(statistics_queue)(const std::uint8_t* data, std::size_t size) {
    quietFuzzLogs();
    static const StatisticsQueueFuzzFolder folder;
    const vtre::VTREQueueFile queueFile(folder.file());
    queueFile.remove();
    std::filesystem::create_directories(folder.file().parent_path());
    std::ofstream(folder.file(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    vtre::VTREQueueIdentities identities;
    const nlohmann::json record = {{"eventId", "fuzz"}, {"ts", 1500000000}};
    const vtre::VTREQueue queue = identities.append(queueFile, record);
    std::set<std::uint64_t> given;
    for (const auto& event : queue) {
        if (event.id == 0 || !given.insert(event.id).second) {
            __builtin_trap();
        }
    }
    if (queue.empty() || queue.back().record != nlohmann::ordered_json(record)) {
        __builtin_trap();
    }
    if (!identities.write(queueFile, queue)) {
        return 0;  // a queue that cannot be stored still travels; the old file is left as it was
    }
    const vtre::VTREQueue reread = identities.read(queueFile);
    if (reread.size() != queue.size()) {
        __builtin_trap();  // the queue that travels is not the queue kept
    }
    for (std::size_t index = 0; index < queue.size(); ++index) {
        if (reread[index].id != queue[index].id) {
            __builtin_trap();
        }
    }
    queueFile.remove();
    return 0;
}
