/*
 * Supplies zero samples without end: open() checks the format and hands out a stream that fills
 * whatever span it is given.
 */
#include "platform/av/SilenceSource.h"

#include <algorithm>

namespace av {
namespace {

class SilenceStream final : public CaptureStream {
  public:
    explicit SilenceStream(std::size_t channels) : channels_(channels) {}

    Read read(std::span<std::int16_t> samples) override {
        std::fill(samples.begin(), samples.end(), std::int16_t{0});
        // The count is in frames: 960 stereo samples make 480. isValid() in open() rules out zero
        // channels here.
        return {samples.size() / channels_, AudioStatus::Ok};
    }

  private:
    std::size_t channels_;
};

}  // namespace

CaptureSource::Opened SilenceSource::open(const PcmFormat& format) const {
    if (!format.isValid()) {
        return {nullptr, AudioStatus::InvalidSettings};
    }
    return {std::make_unique<SilenceStream>(static_cast<std::size_t>(format.channels)), AudioStatus::Ok};
}

}  // namespace av
