#pragma once

#include "platform/av/CaptureSource.h"

namespace av {

// Someone speaking into the microphone: speechLikeSignal() at the capture's rate on every channel, for
// `seconds`, then silence for as long as capture goes on.
class SpeechLikeSource final : public CaptureSource {
  public:
    explicit SpeechLikeSource(double seconds = 60.0) : seconds_(seconds) {}

    Opened open(const PcmFormat& format) const override;

  private:
    double seconds_;
};

}  // namespace av
