/*
 * Implements the helpers that the queue tests share: waiting for results from other threads,
 * granting the microphone, and converting between samples and bytes. It also gathers what a
 * capture queue delivers on its own thread, so one mutex guards the gathered data and readers
 * receive copies.
 */
#include "AvFixture.h"

#include <cstring>
#include <thread>

#include "platform/av/MicrophonePermission.h"
#include "support/RealTimeWait.h"

namespace av::test {

bool AvFixture::waitUntil(const std::function<bool()>& done) {
    return lumesca::test::runMainLoopUntil(done);
}

void AvFixture::grantMicrophone() {
    MicrophonePermission::shared().setRecordPermission(RecordPermission::Granted);
}

// The callback keeps a pointer to this log, so the log must outlive the queue. Samples are copied
// out at once and do not depend on the buffer after the call.
CaptureQueue::BufferHandler CaptureLog::handler() {
    return [this](const CaptureBuffer& buffer) {
        std::lock_guard lock(mutex_);
        buffers_.push_back({buffer.frames, buffer.firstFrame, buffer.partial, std::this_thread::get_id()});
        samples_.insert(samples_.end(), buffer.samples.begin(), buffer.samples.end());
    };
}

CaptureQueue::RunningListener CaptureLog::listener() {
    return [this](bool running, AudioStatus status) {
        std::lock_guard lock(mutex_);
        running_.emplace_back(running, status);
    };
}

// Each reader locks on its own. Two calls in a row can differ by a delivery in between, so compare
// them only once the queue is quiet.
std::vector<CaptureLog::Buffer> CaptureLog::buffers() const {
    std::lock_guard lock(mutex_);
    return buffers_;
}

std::vector<std::int16_t> CaptureLog::samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

std::vector<std::pair<bool, AudioStatus>> CaptureLog::runningChanges() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::size_t CaptureLog::bufferCount() const {
    std::lock_guard lock(mutex_);
    return buffers_.size();
}

std::vector<std::uint8_t> pcmBytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(std::int16_t));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// A trailing odd byte is dropped: 5 bytes give 2 samples. The copy is sized by the samples, so it
// stays within both vectors.
std::vector<std::int16_t> pcmSamples(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

}  // namespace av::test
