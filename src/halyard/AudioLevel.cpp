/*
 * Samples flow from peak into a running maximum that computeLevel keeps between calls. Of two
 * calls the first only raises the maximum; the second reads the level from the table and starts
 * the next pair with a quarter of it.
 */
#include "halyard/AudioLevel.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace halyard {
namespace {

// Indexed by the absolute maximum / 1000.
constexpr std::array<std::int8_t, 33> kAudioLevelTable{0, 1, 2, 3, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7,
                                                       7, 7, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};

}  // namespace

std::int32_t AudioLevel::peak(std::span<const std::int16_t> samples) {
    if (samples.empty()) {
        return -1;
    }
    std::int32_t largest = 0;
    for (const std::int16_t sample : samples) {
        // Widened before abs, because 32768, the magnitude of the lowest sample, does not fit 16
        // bits.
        largest = std::max(largest, std::abs(static_cast<std::int32_t>(sample)));
    }
    return std::min(largest, 32767);
}

void AudioLevel::computeLevel(std::span<const std::int16_t> samples) {
    // An empty buffer's -1 leaves the maximum alone but still counts as one of the pair.
    const std::int32_t bufferPeak = peak(samples);
    absoluteMaximum_ = static_cast<std::int16_t>(std::max<std::int32_t>(absoluteMaximum_, bufferPeak));
    if (updateCount_++ != 1) {
        return;
    }
    fullRangeLevel_ = absoluteMaximum_;
    updateCount_ = 0;
    // A maximum of 20000 gives index 20 and level 8, and carries 5000 over; 32767 gives 32, the
    // last entry.
    std::size_t index = static_cast<std::size_t>(absoluteMaximum_ / 1000);
    // Quiet sound from 251 to 999 still shows level 1.
    if (index == 0 && absoluteMaximum_ > 250) {
        index = 1;
    }
    level_ = kAudioLevelTable[index];
    absoluteMaximum_ = static_cast<std::int16_t>(absoluteMaximum_ >> 2);
}

void AudioLevel::clear() {
    absoluteMaximum_ = 0;
    updateCount_ = 0;
    level_ = 0;
    fullRangeLevel_ = 0;
}

}  // namespace halyard
