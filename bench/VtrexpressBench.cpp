// Recording one behaviour event with 10, 1,000 and 10,000 events already queued: read the queue file (each
// entry a record), append the event, rewrite the file durably, and write the queue's records as the upload's
// compact JSON. Ours goes through the SDK's queue file and JSON writer, which remember the queue this
// process last read or wrote, as the SDK's queue does; raw does the same work with libplist and
// nlohmann::json called directly. Each iteration starts from the same queue file.

#include <fcntl.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RatioReporter.h"
#include "vtrexpress/VTREArrayToJson.h"
#include "vtrexpress/VTREQueueIdentities.h"

namespace {

namespace fs = std::filesystem;

// An event as the login records it.
nlohmann::json sampleEvent(int number) {
    // Every value is a string, numbers included; recordRaw depends on that when it takes each
    // value by string reference. The user id differs from event to event: number 10 gives 100010.
    return {{"operTime", "2016-05-04 21-07-09"},
            {"userId", std::to_string(100000 + number)},
            {"appId", "108"},
            {"actionId", "108003"},
            {"userType", "3"},
            {"objectId", ""},
            {"objectName", "作业 & 通知"},
            {"objectUrl", ""},
            {"province", "990000"},
            {"city", "0571"},
            {"operUserIp", "192.168.1.23"},
            {"termType", "iPhone 6 (A1549/A1586)"},
            {"termSystem", "iOS10.3"},
            {"cardType", "mobileCountryCode:460-mobileNetworkCode:00-carrierName:中国移动"},
            {"termManufacturer", "apple"},
            {"termBrowser", "Safari"},
            {"longitude", ""},
            {"latitude", ""},
            {"k1", "appversion"},
            {"v1", "4.2.0"},
            {"k2", "IME"},
            {"v2", "0123456789abcdef0123456789abcdef01234567"},
            {"k3", ""},
            {"v3", ""},
            {"k4", ""},
            {"v4", ""}};
}

// A folder of its own under the system's temporary folder, with a queue file of `queued` events and a copy
// to start each iteration from.
class QueueFolder {
  public:
    explicit QueueFolder(int queued) {
        std::string pattern = (fs::temp_directory_path() / "lumesca-bench-vtre-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and pattern
        // holds the real folder name only after the call.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
        auto events = nlohmann::ordered_json::array();
        for (int number = 0; number < queued; ++number) {
            events.push_back(nlohmann::ordered_json(sampleEvent(number)));
        }
        // Both sides start from a file the SDK's own writer made, so they parse the same layout.
        vtre::VTREQueueFile(seed()).writeEvents(events);
        restore();
    }
    // A copy would remove the folder a second time, or while the other object still used it.
    QueueFolder(const QueueFolder&) = delete;
    QueueFolder& operator=(const QueueFolder&) = delete;
    ~QueueFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path queue() const { return folder_ / "vtrexpress.plist"; }
    // Puts the queue back to its first length. Without this a queue of 10 would be 11 at the
    // second iteration and 12 at the third.
    void restore() const { fs::copy_file(seed(), queue(), fs::copy_options::overwrite_existing); }

  private:
    fs::path seed() const { return folder_ / "seed.plist"; }

    fs::path folder_;
};

void recordOurs(benchmark::State& state, int queued) {
    const QueueFolder folder(queued);
    const vtre::VTREQueueFile file(folder.queue());
    // Numbers 0 to queued - 1 are in the seed, so the new event's user id is not yet in the queue.
    const nlohmann::json event = sampleEvent(queued);
    // As in the SDK, the queue was read or written by this process before the event comes.
    auto identities = std::make_unique<vtre::VTREQueueIdentities>();
    identities->read(file);
    for (auto _ : state) {
        const auto events = identities->append(file, event);
        // The upload text is made from the events that append returned, so the file is not read
        // again here.
        auto body = vtre::vtre_toJSONString(vtre::recordsOf(events));
        benchmark::DoNotOptimize(body);
        // Restoring the file and reading it into fresh identities is preparation, not recording,
        // and stays off the clock. The identities are replaced because the old ones remember the
        // queue with the event appended, which no longer matches the restored file.
        state.PauseTiming();
        folder.restore();
        identities = std::make_unique<vtre::VTREQueueIdentities>();
        identities->read(file);
        state.ResumeTiming();
    }
}

struct PlistDeleter {
    // Frees the whole tree, so nodes attached to the root need no owner of their own.
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;
// For memory that libplist allocates and leaves to the caller: keys, values, the iterator and the
// XML text.
struct MallocDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

// Temporary file, flush to the disk, rename, flush the folder: the durability the SDK's writes have.
bool writeDurably(const fs::path& path, const char* bytes, std::uint32_t length) {
    // The temporary file sits beside the target because rename replaces a file in one step only
    // within a file system.
    const fs::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // A short write counts as failure. The fsync has to come before the rename, or a crash could
    // leave the final name on contents that never reached the disk.
    const bool written = ::write(fd, bytes, length) == static_cast<ssize_t>(length) && ::fsync(fd) == 0;
    ::close(fd);
    // On either failure the old queue file is still in place under its own name.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        return false;
    }
    // The rename is a change to the folder, so the folder needs its own flush to make the new name
    // last. This step does not affect the result.
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

nlohmann::json jsonOfStringDictionary(plist_t dictionary) {
    auto object = nlohmann::json::object();
    plist_dict_iter rawIterator = nullptr;
    plist_dict_new_iter(dictionary, &rawIterator);
    const std::unique_ptr<void, MallocDeleter> iterator(rawIterator);
    while (true) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        // The end of the dictionary is told by a null item. Each key handed out belongs to the
        // caller and is freed on every turn.
        plist_dict_next_item(dictionary, iterator.get(), &rawKey, &item);
        const std::unique_ptr<char, MallocDeleter> key(rawKey);
        if (item == nullptr) {
            return object;
        }
        char* rawValue = nullptr;
        plist_get_string_val(item, &rawValue);
        const std::unique_ptr<char, MallocDeleter> value(rawValue);
        // An item that is not a string leaves rawValue null and becomes an empty string.
        object[key.get()] = value ? value.get() : "";
    }
}

void recordRaw(benchmark::State& state, int queued) {
    const QueueFolder folder(queued);
    const fs::path path = folder.queue();
    const nlohmann::json event = sampleEvent(queued);
    for (auto _ : state) {
        std::ifstream input(path, std::ios::binary);
        const std::string xml{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        plist_t rawRoot = nullptr;
        plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &rawRoot);
        const PlistPtr root(rawRoot);
        // A file that is missing or does not parse leaves the root null and ends here. The break
        // is needed because SkipWithError does not leave the loop by itself.
        if (!root || plist_get_node_type(root.get()) != PLIST_ARRAY) {
            state.SkipWithError("the queue file does not read as an array");
            break;
        }

        // Held as a bare pointer because the append below hands it to the root, whose deleter then
        // frees it.
        plist_t dictionary = plist_new_dict();
        for (const auto& [key, value] : event.items()) {
            plist_dict_set_item(dictionary, key.c_str(),
                                plist_new_string(value.get_ref<const std::string&>().c_str()));
        }
        plist_array_append_item(root.get(), dictionary);
        char* rawOutput = nullptr;
        std::uint32_t length = 0;
        plist_to_xml(root.get(), &rawOutput, &length);
        const std::unique_ptr<char, MallocDeleter> output(rawOutput);
        if (!output || !writeDurably(path, output.get(), length)) {
            state.SkipWithError("the queue file could not be written");
            break;
        }

        auto events = nlohmann::json::array();
        // The event is already in the tree, so 10 queued events give 11 records here, the new one
        // last.
        const std::uint32_t count = plist_array_get_size(root.get());
        for (std::uint32_t index = 0; index < count; ++index) {
            events.push_back(jsonOfStringDictionary(plist_array_get_item(root.get(), index)));
        }
        // Compact output with Chinese text left as UTF-8 instead of escapes; invalid UTF-8 is
        // replaced where the default would throw.
        auto body = events.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        benchmark::DoNotOptimize(body);

        state.PauseTiming();
        folder.restore();
        state.ResumeTiming();
    }
}

void registerFor(int queued) {
    const std::string name = "RecordEvent/" + std::to_string(queued) + "Queued";
    // Timing is by CPU time here, which decides the number of iterations, while the ratio table
    // still compares wall time, including the waits for the disk. The queue length is captured by
    // value because the lambda runs after this function has returned.
    benchmark::RegisterBenchmark((name + "/ours").c_str(), [queued](benchmark::State& state) {
        recordOurs(state, queued);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/raw").c_str(), [queued](benchmark::State& state) {
        recordRaw(state, queued);
    })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    for (const int queued : {10, 1000, 10000}) {
        registerFor(queued);
    }
    return lumesca::bench::runWithRatios(argc, argv);
}
