#include "vtrexpress/VTREQueueFile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "platform/os/BoundedJson.h"
#include "platform/os/Files.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"

namespace vtre {
namespace {

constexpr const char* kQueueIdKey = "id";
constexpr const char* kQueueEventKey = "event";
constexpr const char* kQueueEventJsonKey = "eventJson";

// An entry this version wrote: exactly an identity and a record, or the record's JSON text. A record always
// holds far more keys.
bool isIdentifiedEntry(const nlohmann::ordered_json& entry) {
    if (!entry.is_object() || entry.size() != 2) {
        return false;
    }
    const auto id = entry.find(kQueueIdKey);
    if (id == entry.end() || !id->is_number_integer() || id->get<std::int64_t>() <= 0) {
        return false;
    }
    const auto json = entry.find(kQueueEventJsonKey);
    return entry.contains(kQueueEventKey) || (json != entry.end() && json->is_string());
}

// Nothing when the entry holds JSON text that does not parse, which this version never writes.
std::optional<VTREQueuedEvent> queuedEventOf(nlohmann::ordered_json entry) {
    if (!isIdentifiedEntry(entry)) {
        return VTREQueuedEvent{0, std::move(entry)};
    }
    const auto id = entry[kQueueIdKey].get<std::uint64_t>();
    if (entry.contains(kQueueEventKey)) {
        return VTREQueuedEvent{id, std::move(entry[kQueueEventKey])};
    }
    auto record = os::parseBoundedJson(entry[kQueueEventJsonKey].get_ref<const std::string&>());
    if (!record) {
        return std::nullopt;
    }
    return VTREQueuedEvent{id, nlohmann::ordered_json(std::move(*record))};
}

nlohmann::ordered_json entryOf(const VTREQueuedEvent& event) {
    return {{kQueueIdKey, event.id}, {kQueueEventKey, event.record}};
}

// A record with no property-list form (a null, an integer above the signed 64-bit range, nesting near the
// limit) must not keep the whole queue out of the file: it goes as its JSON text, with broken UTF-8
// replaced as in the upload, so the collector gets the same bytes from it.
nlohmann::ordered_json storableEntryOf(const VTREQueuedEvent& event) {
    auto entry = entryOf(event);
    if (!os::PropertyList::toXml(entry).empty()) {
        return entry;
    }
    return {{kQueueIdKey, event.id},
            {kQueueEventJsonKey, event.record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)}};
}

// The file's XML; each entry checked on its own only when the whole has no property-list form.
std::string queueXml(const VTREQueue& queue) {
    auto entries = nlohmann::ordered_json::array();
    for (const auto& event : queue) {
        entries.push_back(entryOf(event));
    }
    if (auto xml = os::PropertyList::toXml(entries); !xml.empty()) {
        return xml;
    }
    entries = nlohmann::ordered_json::array();
    for (const auto& event : queue) {
        entries.push_back(storableEntryOf(event));
    }
    return os::PropertyList::toXml(entries);
}

}  // namespace

nlohmann::ordered_json recordsOf(const VTREQueue& queue) {
    auto records = nlohmann::ordered_json::array();
    for (const auto& event : queue) {
        records.push_back(event.record);
    }
    return records;
}

VTREQueueFile VTREQueueFile::inCaches() {
    return VTREQueueFile(os::Sandbox::caches() / "vtre" / "vtrexpress.plist");
}

VTREQueue VTREQueueFile::readQueue() const {
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) {
        return {};
    }
    auto entries = os::PropertyList::readFile(path_);
    if (!entries || !entries->is_array()) {
        spdlog::warn("vtre: {} is not a readable list of events; a new queue replaces it", path_.string());
        return {};
    }
    VTREQueue queue;
    queue.reserve(entries->size());
    for (auto& entry : *entries) {
        if (auto event = queuedEventOf(std::move(entry))) {
            queue.push_back(std::move(*event));
        } else {
            spdlog::warn("vtre: an event in {} is not readable JSON; it is left out", path_.string());
        }
    }
    return queue;
}

nlohmann::ordered_json VTREQueueFile::readEvents() const {
    return recordsOf(readQueue());
}

bool VTREQueueFile::writeQueue(const VTREQueue& queue) const {
    const std::string xml = queueXml(queue);
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    if (!xml.empty() && os::writeFileAtomically(path_, xml)) {
        return true;
    }
    spdlog::error("vtre: could not write the queue of {} events to {}", queue.size(), path_.string());
    return false;
}

VTREQueue VTREQueueFile::appendEvent(const nlohmann::json& record, std::uint64_t& lastId) const {
    auto queue = readQueue();
    // Above every identity still queued and every one given before, so none is given twice: an event of an
    // upload in flight may have left the file (purged with the Caches) while its identity is still awaited.
    for (const auto& event : queue) {
        lastId = std::max(lastId, event.id);
    }
    for (auto& event : queue) {
        if (event.id == 0) {
            event.id = ++lastId;
        }
    }
    queue.push_back(VTREQueuedEvent{++lastId, nlohmann::ordered_json(record)});
    writeQueue(queue);
    return queue;
}

void VTREQueueFile::remove() const {
    std::error_code error;
    std::filesystem::remove(path_, error);
}

}  // namespace vtre
