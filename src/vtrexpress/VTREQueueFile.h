#pragma once

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

namespace vtre {

// The queue of events waiting for the collector: an XML property-list array of event records, oldest first,
// always rewritten whole and in one step. Not thread-safe: the SDK touches it from one serial queue.
class VTREQueueFile {
  public:
    explicit VTREQueueFile(std::filesystem::path path) : path_(std::move(path)) {}

    // "vtre/vtrexpress.plist" in the app's Caches folder, worked out afresh on every call.
    static VTREQueueFile inCaches();

    const std::filesystem::path& path() const { return path_; }

    // The queued events; an empty array when there is no file, or when the file is not a readable array
    // (it is then replaced by the next write).
    nlohmann::ordered_json readEvents() const;
    // Replaces the file with `events`, creating its folder when it is missing. False when the events are not
    // in place.
    bool writeEvents(const nlohmann::ordered_json& events) const;
    // Reads the queue, appends `record`, writes the queue back and returns it. The queue comes back even
    // when it could not be written, so the new event can still travel.
    nlohmann::ordered_json appendEvent(const nlohmann::json& record) const;
    void remove() const;

  private:
    std::filesystem::path path_;
};

}  // namespace vtre
