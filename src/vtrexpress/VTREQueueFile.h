#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/os/Digest.h"

namespace vtre {

// What the queue file held when it was read or written: its event records, oldest first, and the digest of
// its bytes, which tells whether the file changed in between. No digest when there was no file.
struct VTREQueueContents {
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    std::optional<os::MD5Digest> digest;
};

// The queue of events waiting for the collector: an XML property-list array of the bare event records,
// oldest first, always rewritten whole and in one step. A record with no property-list form (a null, an
// integer above the signed 64-bit range, nesting near the limit) is kept as a text entry holding its JSON,
// so one odd event never keeps the others out of the file; so is a record that would read back as something
// else (a text, or one shaped like an entry of the earlier wrapped form).
//
// Files of an earlier version, whose entries were {"id": identity, "event": record} or {"id": identity,
// "eventJson": JSON text}, are still read: each entry as its record. Not thread-safe: the SDK touches the
// file from one serial queue.
class VTREQueueFile {
  public:
    explicit VTREQueueFile(std::filesystem::path path) : path_(std::move(path)) {}

    // "vtre/vtrexpress.plist" in the app's Caches folder, worked out afresh on every call.
    static VTREQueueFile inCaches();

    const std::filesystem::path& path() const { return path_; }

    // The queued records; none when there is no file, or when the file is not a readable array (it is then
    // replaced by the next write). An entry holding JSON text that does not parse is left out.
    VTREQueueContents read() const;
    // The same, except that nothing comes back when the file's bytes still have the digest `unchanged`:
    // the caller then knows what it holds without parsing it again.
    std::optional<VTREQueueContents> readIfChanged(const os::MD5Digest& unchanged) const;
    // The records alone.
    nlohmann::ordered_json readEvents() const { return read().records; }
    // Replaces the file with `records` (an array), creating its folder when it is missing. The digest of
    // what is now in place; nothing when the records are not in place.
    std::optional<os::MD5Digest> writeEvents(const nlohmann::ordered_json& records) const;
    void remove() const;

    // `record` as a read of the file gives it back once it is written; nothing when a read leaves it out.
    static std::optional<nlohmann::ordered_json> storedForm(const nlohmann::ordered_json& record);

  private:
    std::optional<VTREQueueContents> read(const os::MD5Digest* unchanged) const;

    std::filesystem::path path_;
};

}  // namespace vtre
