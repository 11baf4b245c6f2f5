#pragma once

#include <memory>

#include "platform/av/CaptureSource.h"

namespace av {

// A microphone that breaks, for tests of what callers do then: either it refuses to start, or it plays
// another source for a while and then fails in the middle of a capture.
class FaultySource final : public CaptureSource {
  public:
    // Capture does not start: CaptureQueue::start returns `status`.
    static std::shared_ptr<FaultySource> failingAtStart(AudioStatus status = AudioStatus::DeviceFailure);
    // `inner`'s sound for `seconds` (rounded down to a whole frame), then the fault `status`.
    static std::shared_ptr<FaultySource> failingAfter(std::shared_ptr<const CaptureSource> inner, double seconds,
                                                      AudioStatus status = AudioStatus::DeviceFailure);

    FaultySource(std::shared_ptr<const CaptureSource> inner, double seconds, AudioStatus status);

    Opened open(const PcmFormat& format) const override;

  private:
    std::shared_ptr<const CaptureSource> inner_;  // null: fails at start
    double seconds_;
    AudioStatus status_;
};

}  // namespace av
