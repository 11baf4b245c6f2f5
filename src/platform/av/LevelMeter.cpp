/*
 * Measures a block of samples in one pass, giving its root mean square and its peak as fractions
 * of full scale.
 */
#include "platform/av/LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace av {

LevelMeterState measureLevel(std::span<const std::int16_t> samples) {
    if (samples.empty()) {
        return {};
    }
    constexpr double kFullScale = 32768.0;
    int peak = 0;
    double sumOfSquares = 0.0;
    for (const std::int16_t sample : samples) {
        // Widened to int because -32768 has no positive 16-bit counterpart; its magnitude 32768
        // gives a peak of exactly 1.
        const int value = sample;
        peak = std::max(peak, std::abs(value));
        sumOfSquares += static_cast<double>(value) * value;
    }
    const double rms = std::sqrt(sumOfSquares / static_cast<double>(samples.size()));
    return {static_cast<float>(std::min(1.0, rms / kFullScale)),
            static_cast<float>(std::min(1.0, peak / kFullScale))};
}

}  // namespace av
