/*
 * Wraps another capture source and cuts its sound off with a fault after a set number of frames,
 * or refuses to open at all. The factories choose between the two by giving or leaving out the
 * inner source, and open() turns the seconds into a frame budget that each stream counts down for
 * itself.
 */
#include "platform/av/FaultySource.h"

#include <algorithm>
#include <cmath>

namespace av {
namespace {

class FaultyStream final : public CaptureStream {
  public:
    FaultyStream(std::unique_ptr<CaptureStream> inner, std::size_t channels, std::uint64_t framesBeforeFault,
                 AudioStatus status)
        : inner_(std::move(inner)), channels_(channels), remaining_(framesBeforeFault), status_(status) {}

    Read read(std::span<std::int16_t> samples) override {
        const std::size_t wanted = samples.size() / channels_;
        // With 100 frames left and 160 wanted, the inner stream is asked for 100 and the short
        // result carries the fault. A read that uses up the budget exactly still answers Ok; the
        // next one gets 0 frames and the fault.
        const auto allowed = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, remaining_));
        Read read{0, AudioStatus::Ok};
        if (allowed > 0) {
            read = inner_->read(samples.first(allowed * channels_));
            remaining_ -= read.frames;
        }
        if (read.status == AudioStatus::Ok && read.frames < wanted) {
            read.status = status_;
        }
        return read;
    }

  private:
    std::unique_ptr<CaptureStream> inner_;
    std::size_t channels_;
    std::uint64_t remaining_;
    AudioStatus status_;
};

}  // namespace

std::shared_ptr<FaultySource> FaultySource::failingAtStart(AudioStatus status) {
    return std::make_shared<FaultySource>(nullptr, 0.0, status);
}

std::shared_ptr<FaultySource> FaultySource::failingAfter(std::shared_ptr<const CaptureSource> inner, double seconds,
                                                         AudioStatus status) {
    return std::make_shared<FaultySource>(std::move(inner), seconds, status);
}

// Ok would make a refusal look like a success, so DeviceFailure replaces it.
FaultySource::FaultySource(std::shared_ptr<const CaptureSource> inner, double seconds, AudioStatus status)
    : inner_(std::move(inner)), seconds_(seconds), status_(status == AudioStatus::Ok ? AudioStatus::DeviceFailure : status) {}

CaptureSource::Opened FaultySource::open(const PcmFormat& format) const {
    if (!inner_) {
        return {nullptr, status_};
    }
    auto opened = inner_->open(format);
    if (!opened.stream) {
        return opened;
    }
    // The small addend keeps a product such as 4799.9999999 at 4800 frames.
    const auto frames = static_cast<std::uint64_t>(std::floor(std::max(0.0, seconds_) * format.sampleRate + 1e-6));
    return {std::make_unique<FaultyStream>(std::move(opened.stream), static_cast<std::size_t>(format.channels), frames,
                                           status_),
            AudioStatus::Ok};
}

}  // namespace av
