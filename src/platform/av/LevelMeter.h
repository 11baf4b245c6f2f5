#pragma once

#include <cstdint>
#include <span>

namespace av {

// The loudness of a stretch of sound, linear from 0 (silence) to 1 (full scale), as a level meter reads it.
struct LevelMeterState {
    float averagePower = 0.0f;  // root mean square
    float peakPower = 0.0f;     // the largest magnitude
};

LevelMeterState measureLevel(std::span<const std::int16_t> samples);

}  // namespace av
