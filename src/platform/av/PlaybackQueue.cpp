/*
 * Plays buffers by timing alone: one live task at a time waits on the loop for the moment the
 * front buffer ends. When it runs, finishHead() hands the samples to the sink, schedules the next
 * buffer and then calls the buffer-done handler, which may enqueue again. start() and enqueue()
 * set this chain going; stop() and the destructor cut it. Samples are read when a buffer ends or
 * is cut short, not when it is enqueued, so the contents of a queued buffer must stay put until
 * then.
 */
#include "platform/av/PlaybackQueue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/av/AudioOutput.h"
#include "platform/os/Clock.h"

namespace av {
namespace {

// See the capture queue: clock readings near 1.5e9 s carry about 2.4e-7 s of rounding.
constexpr double kPlaybackFrameTolerance = 0.05;

}  // namespace

// The queue's state, shared with the tasks it posts to its loop, which hold it weakly and find it gone or
// shut down after the queue is destroyed.
//
// Locks: callbackMutex is held around each callback; mutex guards everything else. A callback task takes
// callbackMutex, then mutex; stop and shutdown take mutex, let it go, then take callbackMutex: never the
// other way round.
struct PlaybackQueue::Core : std::enable_shared_from_this<Core> {
    Core(PcmFormat format, BufferDoneHandler handler, os::RunLoop& loop)
        : format(format), handler(std::move(handler)), loop(loop) {}

    const PcmFormat format;
    const BufferDoneHandler handler;
    os::RunLoop& loop;

    std::mutex callbackMutex;
    // The thread now inside a callback, or the empty id; waitForCallbacks() reads it without a
    // lock to avoid waiting for itself.
    std::atomic<std::thread::id> callbackThread;

    mutable std::mutex mutex;
    RunningListener listener;
    std::vector<std::unique_ptr<PlaybackBuffer>> buffers;
    std::deque<PlaybackBuffer*> queued;
    bool running = false;
    bool draining = false;
    bool shutDown = false;
    float volume = 1.0f;
    os::Seconds lastEnd = 0;     // when the last played buffer ended, or the queue started
    os::Seconds headStart = 0;   // when the buffer at the front began to play
    os::TaskId pendingTask = 0;  // the end of the buffer at the front
    std::uint64_t schedule = 0;  // tells a task that was cancelled too late from the current one

    std::size_t framesOf(const PlaybackBuffer& buffer) const { return buffer.byteSize / format.bytesPerFrame(); }

    // Does nothing while a task is pending, so it may be called after any change that could give
    // the queue something to play.
    void scheduleHeadLocked() {
        if (!running || queued.empty() || pendingTask != 0) {
            return;
        }
        const PlaybackBuffer& head = *queued.front();
        // With lastEnd at 10.0, 800 frames at 8000 Hz enqueued at 9.9 play from 10.0 to 10.1;
        // enqueued at 10.3, after the queue ran dry, they play from 10.3 to 10.4.
        headStart = std::max(lastEnd, head.enqueuedAt_);
        const os::Seconds end = headStart + static_cast<double>(framesOf(head)) / format.sampleRate;
        const std::uint64_t ticket = ++schedule;
        pendingTask = loop.postAt(end, [weak = weak_from_this(), ticket, end] {
            if (const auto core = weak.lock()) {
                core->finishHead(ticket, end);
            }
        });
    }

    void cancelPendingLocked() {
        if (pendingTask != 0) {
            loop.cancel(pendingTask);
            pendingTask = 0;
        }
        // A task already on its way when cancelled still carries the old ticket, so finishHead()
        // turns it away.
        ++schedule;
    }

    void finishHead(std::uint64_t ticket, os::Seconds end) {
        // Held until the callbacks below return; this is what waitForCallbacks() waits on.
        std::unique_lock callbackLock(callbackMutex);
        std::unique_lock lock(mutex);
        if (shutDown || !running || ticket != schedule || queued.empty()) {
            return;
        }
        pendingTask = 0;
        PlaybackBuffer* buffer = queued.front();
        queued.pop_front();
        // Cleared before the handler runs, or enqueueing the same buffer from there would answer
        // BufferInUse.
        buffer->queued_ = false;
        // Must come before scheduleHeadLocked(), which overwrites headStart. Whole frames only: 5
        // bytes of mono are 2 frames, so 4 bytes are played. The volume is the one set at this
        // moment and covers the whole buffer.
        AudioOutput::shared().play(std::span<const std::uint8_t>(buffer->storage_).first(framesOf(*buffer) * format.bytesPerFrame()),
                                   format, volume, headStart, end);
        // The computed end, not the current time, so a task that runs late does not push back the
        // buffers after it.
        lastEnd = end;
        const bool drained = draining && queued.empty();
        if (drained) {
            running = false;
            draining = false;
        }
        // The next buffer is timed before the handler runs, so a slow handler leaves no gap
        // between buffers already queued. After draining, running is false and this does nothing.
        scheduleHeadLocked();
        const RunningListener stoppedListener = drained ? listener : RunningListener{};
        // The handler may call enqueue() or stop(), which take this mutex.
        lock.unlock();

        callbackThread = std::this_thread::get_id();
        if (handler) {
            handler(*buffer);
        }
        // The last buffer-done call comes before the listener hears false.
        if (stoppedListener) {
            stoppedListener(false);
        }
        callbackThread = std::thread::id();
    }

    // Plays the part of the front buffer heard by now, then forgets every queued buffer.
    void cutShortLocked() {
        if (pendingTask != 0 && !queued.empty()) {
            const PlaybackBuffer& head = *queued.front();
            // Rounding can turn 800 played frames into 799.998; the tolerance keeps floor() from
            // losing the last one.
            const double played = std::floor((os::now() - headStart) * format.sampleRate + kPlaybackFrameTolerance);
            // A task running late can leave more time elapsed than the buffer holds, hence the
            // upper bound.
            const auto frames = static_cast<std::size_t>(std::clamp(played, 0.0, static_cast<double>(framesOf(head))));
            // The end is worked out again from whole frames, so the interval filed matches the
            // samples: 400 frames at 8000 Hz end 0.05 s after headStart.
            const os::Seconds now = headStart + static_cast<double>(frames) / format.sampleRate;
            AudioOutput::shared().play(std::span<const std::uint8_t>(head.storage_).first(frames * format.bytesPerFrame()),
                                       format, volume, headStart, now);
        }
        cancelPendingLocked();
        for (auto* buffer : queued) {
            buffer->queued_ = false;
        }
        queued.clear();
    }

    // Waits for a callback running on another thread to return.
    void waitForCallbacks() {
        // A callback that calls stop() is already holding callbackMutex through its own thread,
        // and locking it again would deadlock. Call this with mutex released, since the callback
        // may need it to finish.
        if (callbackThread.load() != std::this_thread::get_id()) {
            std::lock_guard wait(callbackMutex);
        }
    }

    // The value is fixed when posted, but the listener is looked up when the task runs, so one set
    // in between is the one that hears it.
    void postRunning(bool isRunning) {
        loop.post([weak = weak_from_this(), isRunning] {
            const auto core = weak.lock();
            if (!core) {
                return;
            }
            // The same order as in finishHead(): callbackMutex first, then mutex.
            std::lock_guard callbackLock(core->callbackMutex);
            RunningListener listener;
            {
                std::lock_guard lock(core->mutex);
                if (core->shutDown) {
                    return;
                }
                listener = core->listener;
            }
            if (listener) {
                core->callbackThread = std::this_thread::get_id();
                listener(isRunning);
                core->callbackThread = std::thread::id();
            }
        });
    }
};

PlaybackQueue::PlaybackQueue(PcmFormat format, BufferDoneHandler handler)
    : ownThread_(std::make_unique<os::DispatchQueue>("av.playback")) {
    // Built in the body, not the initializer list: core_ is declared before ownThread_ and so is
    // initialized first, when there is no loop to refer to yet.
    core_ = std::make_shared<Core>(format, std::move(handler), ownThread_->loop());
}

PlaybackQueue::PlaybackQueue(PcmFormat format, BufferDoneHandler handler, os::RunLoop& callbackLoop)
    : core_(std::make_shared<Core>(format, std::move(handler), callbackLoop)) {}

PlaybackQueue::~PlaybackQueue() {
    {
        std::lock_guard lock(core_->mutex);
        core_->cutShortLocked();
        core_->running = false;
        core_->shutDown = true;
    }
    // Runs after the lock is gone; from here on a task that still reaches the core sees shutDown
    // and returns.
    core_->waitForCallbacks();
    // Ends the thread while core_ still exists, since the core refers to that thread's loop.
    ownThread_.reset();
}

PlaybackBuffer& PlaybackQueue::allocateBuffer(std::size_t capacity) {
    std::lock_guard lock(core_->mutex);
    // The index is the count before the buffer is added. Holding buffers by pointer keeps the
    // returned reference valid when the vector grows.
    core_->buffers.push_back(std::make_unique<PlaybackBuffer>(PlaybackBuffer::Token{}, capacity, core_->buffers.size()));
    return *core_->buffers.back();
}

AudioStatus PlaybackQueue::enqueue(PlaybackBuffer& buffer) {
    std::lock_guard lock(core_->mutex);
    const bool ours = std::any_of(core_->buffers.begin(), core_->buffers.end(),
                                  [&buffer](const auto& owned) { return owned.get() == &buffer; });
    // Ownership comes first: the queued_ flag of another queue's buffer is guarded by that queue's
    // mutex, not this one.
    if (!ours) {
        return AudioStatus::UnknownBuffer;
    }
    if (buffer.queued_) {
        return AudioStatus::BufferInUse;
    }
    if (buffer.byteSize == 0) {
        return AudioStatus::BufferEmpty;
    }
    if (buffer.byteSize > buffer.capacity()) {
        return AudioStatus::BufferTooLarge;
    }
    buffer.queued_ = true;
    buffer.enqueuedAt_ = os::now();
    core_->queued.push_back(&buffer);
    core_->scheduleHeadLocked();
    return AudioStatus::Ok;
}

AudioStatus PlaybackQueue::start() {
    {
        std::lock_guard lock(core_->mutex);
        if (core_->running) {
            return AudioStatus::Ok;
        }
        if (const auto status = AudioOutput::shared().startStatus(); status != AudioStatus::Ok) {
            return status;
        }
        core_->running = true;
        core_->draining = false;
        // Buffers primed before the start have an earlier enqueuedAt_, so this makes the first of
        // them begin now.
        core_->lastEnd = os::now();
        core_->scheduleHeadLocked();
    }
    core_->postRunning(true);
    return AudioStatus::Ok;
}

void PlaybackQueue::stop(StopMode mode) {
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->running) {
            return;
        }
        // finishHead() completes the stop after the last buffer. With nothing queued there is no
        // such call to come, so the stop is carried out right here.
        if (mode == StopMode::AfterDraining && !core_->queued.empty()) {
            core_->draining = true;
            return;
        }
        if (mode == StopMode::Immediately) {
            core_->cutShortLocked();
        }
        core_->running = false;
        core_->draining = false;
    }
    core_->waitForCallbacks();
    core_->postRunning(false);
}

bool PlaybackQueue::isRunning() const {
    std::lock_guard lock(core_->mutex);
    return core_->running;
}

std::size_t PlaybackQueue::queuedCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->queued.size();
}

void PlaybackQueue::setRunningListener(RunningListener listener) {
    std::lock_guard lock(core_->mutex);
    core_->listener = std::move(listener);
}

void PlaybackQueue::setVolume(float volume) {
    std::lock_guard lock(core_->mutex);
    core_->volume = std::clamp(volume, 0.0f, 1.0f);
}

float PlaybackQueue::volume() const {
    std::lock_guard lock(core_->mutex);
    return core_->volume;
}

const PcmFormat& PlaybackQueue::format() const {
    return core_->format;
}

}  // namespace av
