/*
 * Generates the whole speech signal when a stream is opened, then copies it out frame by frame and
 * goes on with zeros. Each stream has its own position, so every open() starts the speech from the
 * beginning.
 */
#include "platform/av/SpeechLikeSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/av/SpeechLikeSignal.h"

namespace av {
namespace {

class SpeechLikeStream final : public CaptureStream {
  public:
    // A negative length counts as 0 and gives silence from the start; 0.5 s at 8000 Hz is 4000
    // samples, all held in memory.
    SpeechLikeStream(const PcmFormat& format, double seconds)
        : channels_(static_cast<std::size_t>(format.channels)),
          speech_(speechLikeSignal(static_cast<std::size_t>(std::max(0.0, seconds) * format.sampleRate),
                                   format.sampleRate)) {}

    Read read(std::span<std::int16_t> samples) override {
        const std::size_t frames = samples.size() / channels_;
        for (std::size_t frame = 0; frame < frames; ++frame) {
            // The position stops at the end of the speech, so the stream never runs dry or fails.
            const std::int16_t sample = position_ < speech_.size() ? speech_[position_++] : 0;
            std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(frame * channels_), channels_, sample);
        }
        return {frames, AudioStatus::Ok};
    }

  private:
    std::size_t channels_;
    std::vector<std::int16_t> speech_;
    std::size_t position_ = 0;
};

}  // namespace

CaptureSource::Opened SpeechLikeSource::open(const PcmFormat& format) const {
    if (!format.isValid()) {
        return {nullptr, AudioStatus::InvalidSettings};
    }
    return {std::make_unique<SpeechLikeStream>(format, seconds_), AudioStatus::Ok};
}

}  // namespace av
