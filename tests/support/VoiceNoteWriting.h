#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "media/voicenote/EncapsulatingDelegate.h"

namespace lumesca::test {

// Records how the writer's files end, and lets a test wait for that from the writer's thread.
class RecordedEncapsulatingDelegate : public EncapsulatingDelegate {
  public:
    struct Event {
        std::string kind;  // "over" or "failed"
        std::filesystem::path fileName;
        bool operator==(const Event&) const = default;
    };

    void encapsulatingOver(Encapsulator& encapsulator, const std::filesystem::path& fileName) override;
    void encapsulatingFailed(Encapsulator& encapsulator, const std::filesystem::path& fileName) override;

    // Waits (up to a generous real-time cap) until `count` events have arrived; returns whether they did.
    bool waitForEvents(std::size_t count);
    std::vector<Event> events() const;

  private:
    void record(Event event);

    mutable std::mutex mutex_;  // guards events_
    std::condition_variable changed_;
    std::vector<Event> events_;
};

// Writes a whole voice note of `pcm` at `path` through the Encapsulator and waits until it is complete.
bool writeVoiceNote(const std::filesystem::path& path, std::span<const std::int16_t> pcm);

}  // namespace lumesca::test
