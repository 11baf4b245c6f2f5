#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/av/AudioStatus.h"
#include "platform/av/CaptureQueue.h"
#include "platform/av/PlaybackQueue.h"
#include "support/AvState.h"
#include "support/ManualClockFixture.h"
#include "support/ScratchDirectory.h"

namespace av::test {

// The manual clock, the device's audio as on a fresh phone, and a scratch folder for sound files.
class AvFixture : public lumesca::test::ManualClockFixture {
  protected:
    // Runs what falls due on the main loop until `done` holds (real time capped): for results that come from
    // the queues' and players' own threads.
    static bool waitUntil(const std::function<bool()>& done);
    static void grantMicrophone();

    lumesca::test::ScopedAvState avState_;
    lumesca::test::ScratchDirectory scratch_{"lumesca-av"};
};

// What a capture queue handed over, gathered from its thread.
class CaptureLog {
  public:
    struct Buffer {
        std::size_t frames;
        std::uint64_t firstFrame;
        bool partial;
        std::thread::id thread;
    };

    CaptureQueue::BufferHandler handler();
    CaptureQueue::RunningListener listener();

    std::vector<Buffer> buffers() const;
    std::vector<std::int16_t> samples() const;
    std::vector<std::pair<bool, AudioStatus>> runningChanges() const;
    std::size_t bufferCount() const;

  private:
    mutable std::mutex mutex_;  // guards the fields below
    std::vector<Buffer> buffers_;
    std::vector<std::int16_t> samples_;
    std::vector<std::pair<bool, AudioStatus>> running_;
};

// Little-endian-in-memory bytes of samples, as queues and the sink carry them.
std::vector<std::uint8_t> pcmBytes(const std::vector<std::int16_t>& samples);
std::vector<std::int16_t> pcmSamples(const std::vector<std::uint8_t>& bytes);

}  // namespace av::test
