/*
 * Cuts a microphone stream into fixed-size buffers and hands each to a callback once the clock
 * reaches its end. Start and stop run through the queue's thread object; start opens the source
 * and schedules a task, and each task delivers what is due and schedules the next. The capture_
 * object exists only while capture runs. The handler or a device fault can end it in the middle of
 * a delivery, so the code tests it again after a handover.
 */
#include "platform/av/CaptureQueue.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/av/AudioSession.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/os/Clock.h"

namespace av {
namespace {

// Clock readings near 1.5e9 s carry about 2.4e-7 s of rounding; a twentieth of a frame absorbs it at any
// rate this layer uses, so 50 ms at 8000 Hz is 400 frames, not 399.
constexpr double kCaptureFrameTolerance = 0.05;

// With a gain between 0 and 1 the product cannot leave the 16-bit range: -32768 x 0.5 gives
// -16384.
void applyCaptureGain(std::span<std::int16_t> samples, float gain) {
    if (gain >= 1.0f) {
        return;
    }
    for (auto& sample : samples) {
        sample = static_cast<std::int16_t>(std::lround(static_cast<float>(sample) * gain));
    }
}

}  // namespace

// buffersDone counts time slots and sets the schedule, while framesDone counts frames the source
// really gave; a short read makes them differ.
struct CaptureQueue::Capture {
    std::unique_ptr<CaptureStream> stream;
    os::Seconds startTime = 0;
    std::uint64_t buffersDone = 0;  // whole buffers handed over
    std::uint64_t framesDone = 0;
    std::size_t nextBuffer = 0;
    os::TaskId pendingBuffer = 0;
};

CaptureQueue::CaptureQueue(Settings settings, BufferHandler handler, RunningListener listener)
    : settings_(settings),
      framesPerBuffer_(settings.format.isValid() ? settings.bufferBytes / settings.format.bytesPerFrame() : 0),
      handler_(std::move(handler)),
      listener_(std::move(listener)) {
    if (settingsAreValid()) {
        buffers_.assign(settings_.bufferCount,
                        std::vector<std::int16_t>(framesPerBuffer_ * static_cast<std::size_t>(settings_.format.channels)));
    }
}

// Drops only the unfinished buffer; whole buffers already due still go to the handler.
CaptureQueue::~CaptureQueue() {
    stop(PartialBuffer::Drop);
}

// A buffer must hold whole frames: with 2-byte frames, 800 bytes make 400 frames and 801 are
// refused.
bool CaptureQueue::settingsAreValid() const {
    return settings_.format.isValid() && settings_.bufferCount > 0 && framesPerBuffer_ > 0 &&
           settings_.bufferBytes % settings_.format.bytesPerFrame() == 0;
}

AudioStatus CaptureQueue::start() {
    AudioStatus status = AudioStatus::Ok;
    thread_.sync([this, &status] { status = startOnQueue(); });
    return status;
}

void CaptureQueue::stop(PartialBuffer partial) {
    thread_.sync([this, partial] { stopOnQueue(partial); });
}

LevelMeterState CaptureQueue::level() const {
    return {averageLevel_.load(), peakLevel_.load()};
}

AudioStatus CaptureQueue::startOnQueue() {
    if (capture_) {
        return AudioStatus::Ok;
    }
    if (!settingsAreValid()) {
        return AudioStatus::InvalidSettings;
    }
    if (MicrophonePermission::shared().recordPermission() != RecordPermission::Granted) {
        spdlog::warn("av: capture refused: no microphone permission");
        return AudioStatus::PermissionDenied;
    }
    auto opened = Microphone::shared().source()->open(settings_.format);
    if (!opened.stream) {
        spdlog::warn("av: capture source refused to start: {}", describe(opened.status));
        // No stream with status Ok would look like a successful start, so it becomes
        // DeviceFailure.
        return opened.status == AudioStatus::Ok ? AudioStatus::DeviceFailure : opened.status;
    }
    capture_ = std::make_unique<Capture>();
    capture_->stream = std::move(opened.stream);
    capture_->startTime = os::now();
    averageLevel_ = 0.0f;
    peakLevel_ = 0.0f;
    running_ = true;
    scheduleNextBuffer();
    if (listener_) {
        listener_(true, AudioStatus::Ok);
    }
    return AudioStatus::Ok;
}

void CaptureQueue::stopOnQueue(PartialBuffer partial) {
    if (!capture_) {
        return;
    }
    if (inHandler_) {
        // A stop from within the handler: that buffer is the last, nothing is handed over re-entrantly.
        halt(AudioStatus::Ok);
        return;
    }
    deliverDueBuffers();
    if (capture_ && partial == PartialBuffer::HandOver) {
        // Stopping 20 ms into a buffer at 8000 Hz gives 0.02 x 8000 = 160 frames. The cap of
        // framesPerBuffer_ - 1 keeps the piece shorter than a whole buffer, so it is marked as
        // partial.
        const double elapsed = os::now() - bufferStart(capture_->buffersDone);
        const double frames = std::floor(elapsed * settings_.format.sampleRate + kCaptureFrameTolerance);
        const auto captured = static_cast<std::size_t>(std::clamp(frames, 0.0, static_cast<double>(framesPerBuffer_ - 1)));
        if (captured > 0) {
            fillAndHandOver(captured);
        }
    }
    if (capture_) {
        halt(AudioStatus::Ok);
    }
}

// Computed from the start time rather than added up, so rounding does not build up: with 400
// frames at 8000 Hz, buffer 3 starts 0.15 s in.
os::Seconds CaptureQueue::bufferStart(std::uint64_t index) const {
    return capture_->startTime + static_cast<double>(index * framesPerBuffer_) / settings_.format.sampleRate;
}

void CaptureQueue::scheduleNextBuffer() {
    capture_->pendingBuffer = thread_.loop().postAt(bufferStart(capture_->buffersDone + 1), [this] {
        if (!capture_) {
            return;
        }
        // This task is already running, so halt must not try to cancel it.
        capture_->pendingBuffer = 0;
        deliverDueBuffers();
        if (capture_) {
            scheduleNextBuffer();
        }
    });
}

void CaptureQueue::deliverDueBuffers() {
    // The start of the next slot is the end of this one. After a delay of 120 ms with 50 ms
    // buffers, two are delivered in a row and 20 ms wait.
    while (capture_ && bufferStart(capture_->buffersDone + 1) <= os::now()) {
        fillAndHandOver(framesPerBuffer_);
    }
}

void CaptureQueue::fillAndHandOver(std::size_t frames) {
    auto& storage = buffers_[capture_->nextBuffer];
    // Storage is reused in turn: with 3 buffers, the fourth overwrites the samples of the first.
    capture_->nextBuffer = (capture_->nextBuffer + 1) % buffers_.size();
    const auto channels = static_cast<std::size_t>(settings_.format.channels);
    const auto read = capture_->stream->read(std::span(storage).first(frames * channels));
    const auto samples = std::span<const std::int16_t>(storage).first(std::min(read.frames, frames) * channels);
    applyCaptureGain(std::span(storage).first(samples.size()), AudioSession::shared().inputGain());

    const auto measured = measureLevel(samples);
    averageLevel_ = measured.averagePower;
    peakLevel_ = measured.peakPower;

    const CaptureBuffer buffer{samples,
                               {reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size_bytes()},
                               samples.size() / channels, capture_->framesDone,
                               samples.size() / channels < framesPerBuffer_};
    capture_->framesDone += buffer.frames;
    ++capture_->buffersDone;
    if (buffer.frames > 0 && handler_) {
        inHandler_ = true;
        handler_(buffer);
        inHandler_ = false;
    }
    // The handler may have stopped the capture already, and halt needs it to exist.
    if (read.status != AudioStatus::Ok && capture_) {
        spdlog::warn("av: capture stopped by a device fault: {}", describe(read.status));
        halt(read.status);
    }
}

void CaptureQueue::halt(AudioStatus status) {
    if (capture_->pendingBuffer != 0) {
        thread_.loop().cancel(capture_->pendingBuffer);
    }
    // Cleared before the listener is told, so the queue is already stopped when it hears of it.
    capture_.reset();
    running_ = false;
    if (listener_) {
        listener_(false, status);
    }
}

}  // namespace av
