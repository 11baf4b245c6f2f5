#include "halyard/VYAQRecorder.h"

#include <cmath>
#include <system_error>

#include "halyard/IMLog.h"
#include "halyard/OstraVoiceNotifications.h"
#include "platform/av/CaptureQueue.h"
#include "platform/os/NotificationCenter.h"

namespace halyard {
namespace {

const av::PcmFormat& recorderCaptureFormat() {
    static const av::PcmFormat format{VYAQRecorder::kSampleRate, 1};
    return format;
}

// Drops a recording that cannot be a voice file; a path that names a folder was never ours to remove.
void recorderDiscardFile(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored))) {
        std::filesystem::remove(path, ignored);
    }
}

}  // namespace

VYAQRecorder::VYAQRecorder() = default;

VYAQRecorder::~VYAQRecorder() {
    stop();
}

std::size_t VYAQRecorder::bufferBytes() {
    // 0.1 s taken in single precision, as the device computes it: 1601 frames, not 1600.
    constexpr float kBufferSeconds = 0.1f;
    const auto frames = static_cast<std::size_t>(std::ceil(static_cast<double>(kBufferSeconds) * kSampleRate));
    return frames * recorderCaptureFormat().bytesPerFrame();
}

void VYAQRecorder::start(const std::filesystem::path& path) {
    if (running_) {
        return;
    }
    running_ = true;
    stopping_ = false;
    firstBufferSeen_ = false;
    writeFailed_ = false;
    recordedFrames_ = 0;
    path_ = path;
    if (!startCapture()) {
        // A file that would hold only its headers, or part of them, is no recording.
        writer_.discard();
        recorderDiscardFile(path_);
        queue_.reset();
        ring_.reset();
        meter_.clear();
        running_ = false;
        IMLog("An unknown error occurred");
    }
}

bool VYAQRecorder::startCapture() {
    const av::CaptureQueue::Settings settings{recorderCaptureFormat(), bufferBytes(), kBufferCount};
    queue_ = std::make_unique<av::CaptureQueue>(settings,
                                                [this](const av::CaptureBuffer& buffer) { handleBuffer(buffer); });
    if (writer_.open(path_) != 1) {
        IMLog("couldn't create record file");
        return false;
    }
    if (PcmRingBuffer::create(&ring_, static_cast<std::int32_t>(bufferBytes() * kBufferCount)) !=
        PcmRingBuffer::kCreated) {
        IMLog("Lack of memory");
        return false;
    }
    const av::AudioStatus status = queue_->start();
    IMLog("AudioQueueStart {}", av::code(status));
    if (status != av::AudioStatus::Ok) {
        IMLog("AudioQueueStart failed");
        return false;
    }
    return true;
}

void VYAQRecorder::handleBuffer(const av::CaptureBuffer& buffer) {
    if (buffer.frames == 0) {
        return;
    }
    if (firstBufferSeen_) {
        ring_->write(buffer.bytes);
        meter_.computeLevel(buffer.samples);
        os::NotificationCenter::defaultCenter().post(
            os::Notification{OstraNotifyRecordLevel, int{meter_.level()}, nullptr, this});
        encodeFromRing(false);
    } else {
        firstBufferSeen_ = true;
    }
    recordedFrames_ += static_cast<std::int64_t>(buffer.frames);
}

void VYAQRecorder::encodeFromRing(bool drain) {
    while (!writeFailed_ && (ring_->readable() >= OggOpusWriter::kFrameBytes || (drain && ring_->readable() > 0))) {
        const std::int32_t bytes = ring_->read(scratchFrame_);
        if (writer_.writeFrame(std::span(scratchFrame_).first(static_cast<std::size_t>(bytes))) != 1) {
            IMLog("VYAQRecorder: the voice file could not be written");
            writeFailed_ = true;
        }
    }
}

std::int32_t VYAQRecorder::stop() {
    if (!running_) {
        return 0;
    }
    stopping_ = true;
    // The partly filled buffer is handed over before the capture ends, so its sound reaches the file.
    queue_->stop(av::CaptureQueue::PartialBuffer::HandOver);
    queue_.reset();
    endFile();
    ring_.reset();
    meter_.clear();
    running_ = false;
    stopping_ = false;
    IMLog("Recorded packets : {}", recordedFrames_);
    // Ten buffers make a second: frames × 2 bytes × 0.1 s / buffer bytes, in whole numbers.
    return static_cast<std::int32_t>(recordedFrames_ * 2 / static_cast<std::int64_t>(bufferBytes() * 10));
}

void VYAQRecorder::endFile() {
    // Only now is the last short frame written: no buffer can follow it, so nothing lands after the end mark.
    encodeFromRing(true);
    if (writeFailed_) {
        writer_.discard();
        recorderDiscardFile(path_);
    } else if (!writer_.close()) {
        IMLog("VYAQRecorder: the voice file could not take its name");
        recorderDiscardFile(path_);
    }
}

}  // namespace halyard
