#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/av/AudioStatus.h"
#include "platform/av/PcmFormat.h"

namespace av {

// One run of captured sound, read by one capture queue on its thread.
class CaptureStream {
  public:
    struct Read {
        std::size_t frames = 0;
        AudioStatus status = AudioStatus::Ok;
    };

    virtual ~CaptureStream() = default;

    // Fills `samples` (a whole number of frames, channels interleaved) with the next sound. A device fault
    // stops it short: the frames captured before the fault and the fault's status; every later read
    // reports the fault again.
    virtual Read read(std::span<std::int16_t> samples) = 0;
};

// What the microphone hears (Microphone::setSource): each capture opens a fresh stream from the start.
// Sources are immutable once made, so one may serve several queues, on any thread.
class CaptureSource {
  public:
    struct Opened {
        std::unique_ptr<CaptureStream> stream;  // null unless status is Ok
        AudioStatus status = AudioStatus::Ok;
    };

    virtual ~CaptureSource() = default;

    virtual Opened open(const PcmFormat& format) const = 0;
};

}  // namespace av
