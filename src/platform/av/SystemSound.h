#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace av {

// The system's short sounds and the vibration, as identifiers: a sound is made from a file, played by its
// identifier and disposed of. Nothing is heard here; what played is recorded for tests to read. Safe from
// any thread.
class SystemSound {
  public:
    using SoundId = std::uint32_t;
    static constexpr SoundId kVibrate = 4095;

    static SystemSound& shared();

    // A new identifier for the sound file, or nothing when the file does not exist.
    std::optional<SoundId> create(const std::filesystem::path& file);
    void play(SoundId id);
    void dispose(SoundId id);

    // Every identifier played, in order.
    std::vector<SoundId> played() const;
    // The file of a created identifier.
    std::optional<std::filesystem::path> fileOf(SoundId id) const;
    void reset();

  private:
    mutable std::mutex mutex_;  // guards everything below
    std::map<SoundId, std::filesystem::path> sounds_;
    std::vector<SoundId> played_;
    SoundId nextId_ = 4096;
};

}  // namespace av
