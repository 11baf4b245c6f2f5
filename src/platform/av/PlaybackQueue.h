#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/av/AudioStatus.h"
#include "platform/av/PcmFormat.h"
#include "platform/os/DispatchQueue.h"
#include "platform/os/RunLoop.h"

namespace av {

class PlaybackQueue;

// A buffer that a playback queue allocated and owns: fill data(), set byteSize, enqueue it; it comes back
// through the buffer-done handler once played. Touch it only while it is not queued.
class PlaybackBuffer {
  public:
    // Only a queue allocates buffers.
    class Token {
        friend class PlaybackQueue;
        Token() = default;
    };
    PlaybackBuffer(const Token&, std::size_t capacity, std::size_t index) : storage_(capacity), index_(index) {}

    std::span<std::uint8_t> data() { return storage_; }
    std::span<const std::uint8_t> data() const { return storage_; }
    std::size_t capacity() const { return storage_.size(); }
    std::size_t byteSize = 0;
    // 0, 1, 2, ... in the order the queue allocated its buffers.
    std::size_t index() const { return index_; }

  private:
    friend class PlaybackQueue;

    std::vector<std::uint8_t> storage_;
    std::size_t index_;
    bool queued_ = false;
    os::Seconds enqueuedAt_ = 0;
};

// Plays buffers of PCM in the order they were enqueued, through AudioOutput::shared() (which files them
// under the audio session's current output port), as an audio output queue does.
//
// Pacing: playback follows the process clock (os::Clock), so a manual clock drives it. A buffer of n frames
// plays for n / sampleRate seconds, starting when the one before it ended, or when it was enqueued or the
// queue started if the queue had run dry. A running queue with nothing to play stays running (silence),
// as the device does, until stopped.
//
// Threads: callbacks run on the queue's own thread, or on the caller's os::RunLoop given at construction
// (the pacing then happens on that loop too: under a manual clock, advancing the main loop plays it).
// Everything else is safe from any thread, including from within a callback. Never destroy the queue from
// within its own callback, nor from the thread of its own loop while a callback may run there.
class PlaybackQueue {
  public:
    // Runs on the callback thread when a buffer has played; the handler may fill and enqueue it again.
    using BufferDoneHandler = std::function<void(PlaybackBuffer& buffer)>;
    // Runs on the callback thread: true after a start, false once the queue has stopped.
    using RunningListener = std::function<void(bool running)>;
    enum class StopMode {
        Immediately,     // synchronous: the sound ends now, queued buffers are dropped unplayed
        AfterDraining,   // the queued buffers play out first, then the queue stops
    };

    // Callbacks on a thread of the queue's own.
    PlaybackQueue(PcmFormat format, BufferDoneHandler handler);
    // Callbacks (and pacing) on `callbackLoop`, which must outlive the queue.
    PlaybackQueue(PcmFormat format, BufferDoneHandler handler, os::RunLoop& callbackLoop);
    PlaybackQueue(const PlaybackQueue&) = delete;
    PlaybackQueue& operator=(const PlaybackQueue&) = delete;
    // Stops at once; no callback runs after it returns.
    ~PlaybackQueue();

    // The buffer lives as long as the queue.
    PlaybackBuffer& allocateBuffer(std::size_t capacity);

    // Queues a buffer (also before start, to prime the queue). Refuses a buffer of another queue
    // (UnknownBuffer), one already queued (BufferInUse), an empty one (BufferEmpty) and a byte size beyond
    // its capacity (BufferTooLarge). A trailing part-frame is not played.
    AudioStatus enqueue(PlaybackBuffer& buffer);

    // Begins playing now. Fails with the sink's start status (AudioOutput::setStartStatus) when the device
    // will not start. Starting a running queue changes nothing and answers Ok.
    AudioStatus start();

    // Immediately: the part of the current buffer played so far reaches the sink, the other queued buffers
    // are given back unplayed without a buffer-done call, and no buffer-done call starts after stop returns
    // (when called from another thread, it waits for a running one to finish). AfterDraining: returns at
    // once; the queue stops when the last queued buffer has played. The running listener then hears false.
    void stop(StopMode mode);

    bool isRunning() const;
    std::size_t queuedCount() const;
    void setRunningListener(RunningListener listener);

    // Linear, 0 to 1 (clamped); filed with what plays.
    void setVolume(float volume);
    float volume() const;

    const PcmFormat& format() const;

  private:
    struct Core;

    std::shared_ptr<Core> core_;
    std::unique_ptr<os::DispatchQueue> ownThread_;  // when no loop was given; joined after the core stops
};

}  // namespace av
