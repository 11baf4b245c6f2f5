#pragma once

#include "platform/av/CaptureSource.h"

namespace av {

// A quiet room: zero samples for as long as capture runs. The microphone's source until a test sets one.
class SilenceSource final : public CaptureSource {
  public:
    Opened open(const PcmFormat& format) const override;
};

}  // namespace av
