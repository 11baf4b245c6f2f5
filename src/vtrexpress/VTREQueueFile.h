#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

namespace vtre {

// One queued event and the identity it was given when it was queued, which tells it apart from every other
// queued event, an equal one included. Uploads are matched to the events they carried by identity: a value
// need not come back from the file exactly as it went in for its event to leave the queue.
struct VTREQueuedEvent {
    std::uint64_t id = 0;  // 0 until the queue gives it one (a record from a file of an older version)
    nlohmann::ordered_json record;

    bool operator==(const VTREQueuedEvent&) const = default;
};
using VTREQueue = std::vector<VTREQueuedEvent>;

// The records of the queued events, oldest first, as an upload sends them.
nlohmann::ordered_json recordsOf(const VTREQueue& queue);

// The queue of events waiting for the collector: an XML property-list array, oldest first, of one dictionary
// per event, {"id": its identity, "event": its record}; always rewritten whole and in one step. A record that
// has no property-list form is kept as {"id": its identity, "eventJson": its JSON text}, so one odd event
// never keeps the others out of the file. A file of an older version, an array of bare records, is read as
// records without identity. Not thread-safe: the SDK touches it from one serial queue.
class VTREQueueFile {
  public:
    explicit VTREQueueFile(std::filesystem::path path) : path_(std::move(path)) {}

    // "vtre/vtrexpress.plist" in the app's Caches folder, worked out afresh on every call.
    static VTREQueueFile inCaches();

    const std::filesystem::path& path() const { return path_; }

    // The queued events; none when there is no file, or when the file is not a readable array (it is then
    // replaced by the next write).
    VTREQueue readQueue() const;
    // The records alone.
    nlohmann::ordered_json readEvents() const;
    // Replaces the file with `queue`, creating its folder when it is missing. False when the queue is not in
    // place.
    bool writeQueue(const VTREQueue& queue) const;
    // Reads the queue, gives an identity above `lastId` to every event without one and then to `record`,
    // appends it, writes the queue back and returns it; `lastId` becomes the last identity given. The queue
    // comes back even when it could not be written, so the new event can still travel.
    VTREQueue appendEvent(const nlohmann::json& record, std::uint64_t& lastId) const;
    void remove() const;

  private:
    std::filesystem::path path_;
};

}  // namespace vtre
