#pragma once

#include "platform/av/CaptureSource.h"

namespace av {

// A steady sine tone on every channel: `frequency` in Hz, `amplitude` linear from 0 to 1 of full scale,
// so its peak level reads back as about `amplitude`.
class ToneSource final : public CaptureSource {
  public:
    ToneSource(double frequency, double amplitude);

    Opened open(const PcmFormat& format) const override;

  private:
    double frequency_;
    double amplitude_;
};

}  // namespace av
