#pragma once

#include <filesystem>

#include "platform/av/CaptureSource.h"

namespace av {

// A 16-bit PCM WAV file played into the microphone: its frames, then silence for as long as capture goes on
// (the speaker has stopped, the room has not). The file must have the capture's sample rate and channel
// count; anything else refuses to open (FormatNotSupported), as does a missing file (FileNotFound).
class WavFileSource final : public CaptureSource {
  public:
    explicit WavFileSource(std::filesystem::path path);

    Opened open(const PcmFormat& format) const override;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace av
