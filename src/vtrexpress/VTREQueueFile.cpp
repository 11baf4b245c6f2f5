#include "vtrexpress/VTREQueueFile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <system_error>

#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"

namespace vtre {
namespace {

constexpr const char* kQueueIdKey = "id";
constexpr const char* kQueueEventKey = "event";

// An entry this version wrote: exactly an identity and a record. A record always holds far more keys.
bool isIdentifiedEntry(const nlohmann::ordered_json& entry) {
    if (!entry.is_object() || entry.size() != 2) {
        return false;
    }
    const auto id = entry.find(kQueueIdKey);
    const auto event = entry.find(kQueueEventKey);
    return id != entry.end() && id->is_number_integer() && id->get<std::int64_t>() > 0 &&
           event != entry.end();
}

VTREQueuedEvent queuedEventOf(nlohmann::ordered_json entry) {
    if (!isIdentifiedEntry(entry)) {
        return VTREQueuedEvent{0, std::move(entry)};
    }
    return VTREQueuedEvent{entry[kQueueIdKey].get<std::uint64_t>(), std::move(entry[kQueueEventKey])};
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
        queue.push_back(queuedEventOf(std::move(entry)));
    }
    return queue;
}

nlohmann::ordered_json VTREQueueFile::readEvents() const {
    return recordsOf(readQueue());
}

bool VTREQueueFile::writeQueue(const VTREQueue& queue) const {
    auto entries = nlohmann::ordered_json::array();
    for (const auto& event : queue) {
        entries.push_back({{kQueueIdKey, event.id}, {kQueueEventKey, event.record}});
    }
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    if (os::PropertyList::writeFile(path_, entries)) {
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
