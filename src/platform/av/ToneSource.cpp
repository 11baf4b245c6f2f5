/*
 * Computes a sine wave on demand: open() checks the format and gives each stream its own phase,
 * starting at zero, and read() writes the same sample to every channel of a frame.
 */
#include "platform/av/ToneSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace av {
namespace {

class ToneStream final : public CaptureStream {
  public:
    // The step is the phase advance per frame: 1000 Hz at 8000 Hz is a quarter of pi, so 8 frames
    // make a cycle. Clamping the amplitude keeps the peak at 32767, which still fits 16 bits; 0.5
    // gives a scale of 16383.5.
    ToneStream(const PcmFormat& format, double frequency, double amplitude)
        : channels_(static_cast<std::size_t>(format.channels)),
          step_(2.0 * std::numbers::pi * frequency / format.sampleRate),
          scale_(std::clamp(amplitude, 0.0, 1.0) * 32767.0) {}

    Read read(std::span<std::int16_t> samples) override {
        const std::size_t frames = samples.size() / channels_;
        for (std::size_t frame = 0; frame < frames; ++frame) {
            // The phase comes from the frame count, not a running sum, so it never drifts.
            const double value = std::sin(step_ * static_cast<double>(position_++)) * scale_;
            const auto sample = static_cast<std::int16_t>(std::lround(value));
            std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(frame * channels_), channels_, sample);
        }
        return {frames, AudioStatus::Ok};
    }

  private:
    std::size_t channels_;
    double step_;
    double scale_;
    // Carries on across reads, so the wave has no jump between two blocks.
    std::uint64_t position_ = 0;
};

}  // namespace

ToneSource::ToneSource(double frequency, double amplitude) : frequency_(frequency), amplitude_(amplitude) {}

CaptureSource::Opened ToneSource::open(const PcmFormat& format) const {
    if (!format.isValid()) {
        return {nullptr, AudioStatus::InvalidSettings};
    }
    return {std::make_unique<ToneStream>(format, frequency_, amplitude_), AudioStatus::Ok};
}

}  // namespace av
