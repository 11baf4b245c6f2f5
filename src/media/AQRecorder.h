#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/av/AudioStatus.h"
#include "platform/av/CaptureQueue.h"
#include "platform/av/LevelMeter.h"
#include "platform/av/PcmFormat.h"

namespace lumesca {

class Encapsulator;

// Captures the microphone as 8000 Hz mono 16-bit PCM in three half-second buffers and hands every buffer to
// a voice-note writer. Start and stop come from the main thread; buffers arrive on the capture thread.
class AQRecorder {
  public:
    static constexpr double kBufferSeconds = 0.5;
    static constexpr std::size_t kBufferCount = 3;

    AQRecorder() = default;
    AQRecorder(const AQRecorder&) = delete;
    AQRecorder& operator=(const AQRecorder&) = delete;
    ~AQRecorder();

    // Writes the file's header pages through `encapsulator`, then starts capture into it. False when the
    // header could not be written or capture would not start (no microphone permission, a failing device).
    bool StartRecord(std::shared_ptr<Encapsulator> encapsulator);
    // Stops capture at once; the sound of the partly filled buffer still goes to the writer, whose input then
    // ends. Does nothing when not recording.
    void StopRecord();

    bool isRunning() const;
    // The level of the last captured buffer.
    av::LevelMeterState currentLevel() const;
    std::uint64_t packetCount() const { return packetCount_.load(); }
    av::AudioStatus lastStatus() const { return lastStatus_; }

    static const av::PcmFormat& recordFormat();
    // Whole frames covering `seconds`: 8000 bytes for half a second of the record format.
    static std::size_t ComputeRecordBufferSize(const av::PcmFormat& format, double seconds);

  private:
    void MyInputBufferHandler(const av::CaptureBuffer& buffer);

    std::unique_ptr<av::CaptureQueue> queue_;
    // Set before capture starts and dropped after it has stopped, so the capture thread reads it safely.
    std::shared_ptr<Encapsulator> encapsulator_;
    std::atomic<std::uint64_t> packetCount_ = 0;
    av::AudioStatus lastStatus_ = av::AudioStatus::Ok;
};

}  // namespace lumesca
