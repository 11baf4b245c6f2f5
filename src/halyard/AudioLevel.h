#pragma once

#include <cstdint>
#include <span>

namespace halyard {

// A peak meter for the recording screen: turns captured buffers into a level from 0 to 9. The level moves
// on every second buffer, from the peak of both plus a decaying quarter of the earlier maximum.
class AudioLevel {
  public:
    AudioLevel() = default;
    virtual ~AudioLevel() = default;

    void computeLevel(std::span<const std::int16_t> samples);
    std::int8_t level() const { return level_; }
    // The absolute maximum the last level was read from.
    std::int16_t fullRangeLevel() const { return fullRangeLevel_; }
    void clear();

    // The largest absolute sample value, 32768 counting as 32767; -1 for no samples.
    static std::int32_t peak(std::span<const std::int16_t> samples);

  private:
    std::int16_t absoluteMaximum_ = 0;
    std::int16_t updateCount_ = 0;
    std::int8_t level_ = 0;
    std::int16_t fullRangeLevel_ = 0;
};

}  // namespace halyard
