#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/os/Digest.h"
#include "vtrexpress/VTREQueueFile.h"

namespace vtre {

// One queued event and the identity it was given in this process, which tells it apart from every other
// queued event, an equal one included. Uploads are matched to the events they carried by identity: a value
// need not come back from the file exactly as it went in for its event to leave the queue.
struct VTREQueuedEvent {
    std::uint64_t id = 0;
    nlohmann::ordered_json record;

    bool operator==(const VTREQueuedEvent&) const = default;
};
using VTREQueue = std::vector<VTREQueuedEvent>;
using VTREEventIds = std::set<std::uint64_t>;

// The records of the queued events, oldest first, as an upload sends them.
nlohmann::ordered_json recordsOf(const VTREQueue& queue);

// The identities of the events in the queue file, kept in memory because the file holds bare records: two
// equal events there differ only by their places. It remembers which identity sits at which place of the
// file as this process last wrote or read it; when the file is not what it remembers (one an earlier run
// left, one purged or changed behind its back), every event in it gets a new identity, above every identity
// given before, so an upload still in flight can never take out an event it did not carry.
//
// Not thread-safe: the SDK keeps it on its serial queue.
class VTREQueueIdentities {
  public:
    // The file's events with their identities.
    VTREQueue read(const VTREQueueFile& file);
    // Reads the queue, appends `record` with a new identity, writes the queue back and returns it. The queue
    // comes back even when it could not be written, so the new event can still travel.
    VTREQueue append(const VTREQueueFile& file, const nlohmann::json& record);
    // Replaces the file with `queue`; false when it is not in place (the file then keeps what it held).
    bool write(const VTREQueueFile& file, const VTREQueue& queue);
    // Takes the events whose identity is in `delivered` out of the file, and the file away when nothing is
    // left in it.
    void remove(const VTREQueueFile& file, const VTREEventIds& delivered);

  private:
    // Brings what it remembers up to date with the file, parsing it only when it is not as last seen or
    // its records are not known.
    void refresh(const VTREQueueFile& file);
    // The remembered events; their records are moved out when they are not kept for the next change.
    VTREQueue takeQueue();
    void remember(const VTREQueueFile& file, std::optional<os::MD5Digest> digest, const VTREQueue& queue);

    // The file as last seen: where, its digest (nothing: no file) and the identity at each place.
    std::optional<std::filesystem::path> path_;
    std::optional<os::MD5Digest> digest_;
    std::vector<std::uint64_t> ids_;
    // The records a read of that file gives, when known; kept when writing them again gives the same file,
    // so that appending writes the file without parsing it first.
    nlohmann::ordered_json records_ = nlohmann::ordered_json::array();
    bool keepRecords_ = false;
    std::uint64_t lastId_ = 0;  // the last identity given
};

// The events of `queued` in order, less those whose identity is in `taken`.
VTREQueue withoutEvents(const VTREQueue& queued, const VTREEventIds& taken);

}  // namespace vtre
