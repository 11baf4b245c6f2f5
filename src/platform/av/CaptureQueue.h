#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/av/AudioStatus.h"
#include "platform/av/CaptureSource.h"
#include "platform/av/LevelMeter.h"
#include "platform/av/PcmFormat.h"
#include "platform/os/DispatchQueue.h"

namespace av {

// One buffer of captured sound, as the buffer handler sees it. The bytes are the samples (host byte order).
struct CaptureBuffer {
    std::span<const std::int16_t> samples;
    std::span<const std::uint8_t> bytes;
    std::size_t frames = 0;
    std::uint64_t firstFrame = 0;  // frames of this capture before this buffer
    bool partial = false;          // cut short by a stop or a device fault
};

// Records from the microphone (Microphone::shared()'s source) in buffers of a fixed size, handing each filled
// buffer to the buffer handler on the queue's own thread, as an audio input queue does.
//
// Pacing: capture follows the process clock (os::Clock), so a manual clock drives it. Buffer k of a capture
// started at t0 is handed over once the clock reaches t0 + (k + 1) × (buffer duration); a clock that jumps
// ahead gets every buffer due by then, in order. Nothing is handed over before its sound "was spoken".
//
// Buffers: `bufferCount` buffers of `bufferBytes` bytes each (a whole number of frames) are allocated up
// front and filled in turn, so a handler may keep looking at a buffer's bytes until bufferCount - 1 further
// buffers have been handed over.
//
// Threads: start(), stop(), isRunning() and level() are safe from any thread, including from within the
// handler. start() and stop() hop onto the queue's thread and wait, so the handler and the running
// listener never run at the same time as each other or as a start or stop. Never destroy the queue from
// within its own handler or listener (the destructor joins that thread).
class CaptureQueue {
  public:
    struct Settings {
        PcmFormat format;
        std::size_t bufferBytes = 0;
        std::size_t bufferCount = 3;
    };
    // Runs on the queue's thread, once per filled (or cut-short) buffer that holds at least one frame.
    using BufferHandler = std::function<void(const CaptureBuffer& buffer)>;
    // Runs on the queue's thread: (true, Ok) after a start, (false, Ok) after a stop, (false, fault) when
    // the device failed mid-capture and the queue stopped by itself.
    using RunningListener = std::function<void(bool running, AudioStatus status)>;
    enum class PartialBuffer { Drop, HandOver };

    CaptureQueue(Settings settings, BufferHandler handler, RunningListener listener = {});
    CaptureQueue(const CaptureQueue&) = delete;
    CaptureQueue& operator=(const CaptureQueue&) = delete;
    // Stops, dropping the partly filled buffer.
    ~CaptureQueue();

    // Begins a capture from the microphone's current source, the first buffer starting now. Refuses
    // (PermissionDenied) unless MicrophonePermission::shared() has been granted; InvalidSettings for a
    // format, size or count that cannot work; or the source's own refusal (FileNotFound, FormatNotSupported,
    // DeviceFailure, ...). Starting a running queue changes nothing and answers Ok.
    AudioStatus start();

    // Stops at once and synchronously: when it returns, every buffer due by now has been handed over, and
    // with HandOver so has the partly filled one (the whole frames captured up to now), marked partial;
    // nothing more comes. From within the handler, the buffer being handled is the last. Stopping a stopped
    // queue does nothing.
    void stop(PartialBuffer partial);

    bool isRunning() const { return running_.load(); }
    // The level of the last buffer handed over, after the session's input gain; zero before the first.
    LevelMeterState level() const;

    const Settings& settings() const { return settings_; }

  private:
    struct Capture;

    bool settingsAreValid() const;
    AudioStatus startOnQueue();
    void stopOnQueue(PartialBuffer partial);
    void deliverDueBuffers();
    os::Seconds bufferStart(std::uint64_t index) const;
    void scheduleNextBuffer();
    void fillAndHandOver(std::size_t frames);
    void halt(AudioStatus status);

    const Settings settings_;
    const std::size_t framesPerBuffer_;
    const BufferHandler handler_;
    const RunningListener listener_;
    std::vector<std::vector<std::int16_t>> buffers_;
    std::unique_ptr<Capture> capture_;  // the running capture; touched only on the queue's thread
    bool inHandler_ = false;            // likewise
    std::atomic<bool> running_ = false;
    std::atomic<float> averageLevel_ = 0.0f;
    std::atomic<float> peakLevel_ = 0.0f;
    os::DispatchQueue thread_{"av.capture"};  // last: joined before the members above go
};

}  // namespace av
