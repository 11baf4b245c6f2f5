#pragma once

#include <cmath>
#include <cstddef>

namespace av {

// Linear PCM as every queue of this layer carries it: signed 16-bit samples in host byte order, channels
// interleaved, one frame holding one sample per channel.
struct PcmFormat {
    double sampleRate = 8000.0;
    int channels = 1;

    static constexpr std::size_t kBytesPerSample = 2;

    std::size_t bytesPerFrame() const { return kBytesPerSample * static_cast<std::size_t>(channels); }
    bool isValid() const { return sampleRate > 0.0 && std::isfinite(sampleRate) && channels > 0; }
    // The bytes of `seconds` of sound, rounded up to a whole frame: 0.5 s at 8000 Hz mono is 8000 bytes.
    std::size_t bytesForSeconds(double seconds) const {
        return static_cast<std::size_t>(std::ceil(seconds * sampleRate)) * bytesPerFrame();
    }
    double secondsForBytes(std::size_t bytes) const {
        return static_cast<double>(bytes / bytesPerFrame()) / sampleRate;
    }

    bool operator==(const PcmFormat&) const = default;
};

}  // namespace av
