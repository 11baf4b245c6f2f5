#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/av/AudioStatus.h"
#include "platform/av/PcmFormat.h"
#include "platform/os/Clock.h"

namespace av {

// A stretch of sound that left the device through one output port.
struct PlayedSound {
    std::string port;  // the session's output when it played: "Speaker", "Receiver" or "Headphones"
    PcmFormat format;
    float volume = 1.0f;               // the queue's volume; the bytes are as the queue was given them
    std::vector<std::uint8_t> bytes;  // whole frames
    os::Seconds start = 0;             // on the process clock
    os::Seconds end = 0;
};

// The device's loudspeaker, receiver and headphones, as one sink that keeps what every playback queue
// played, in the order it played, each piece filed under the port the audio session routed it to at the
// time. Sound arrives as it is played, paced on the process clock (a buffer when its last frame has played,
// the played part of a buffer when a queue stops at once). Pieces that follow each other seamlessly on one
// port, in one format, at one volume are joined. Safe from any thread.
class AudioOutput {
  public:
    static AudioOutput& shared();

    // Called by playback queues.
    void play(std::span<const std::uint8_t> bytes, const PcmFormat& format, float volume, os::Seconds start,
              os::Seconds end);
    AudioStatus startStatus() const;

    std::vector<PlayedSound> played() const;
    // Every byte played through `port`, or through any port, in playing order.
    std::vector<std::uint8_t> bytesPlayed(std::string_view port) const;
    std::vector<std::uint8_t> bytesPlayed() const;

    // Testing: from now on, playback queues fail to start with `status` (Ok: they start again).
    void setStartStatus(AudioStatus status);
    void reset();

  private:
    AudioOutput() = default;

    mutable std::mutex mutex_;  // guards the fields below
    std::vector<PlayedSound> played_;
    AudioStatus startStatus_ = AudioStatus::Ok;
};

}  // namespace av
