/*
 * Records into one voice-note writer at a time. StartRecord prepares the writer and then starts
 * the capture queue, whose callback passes each non-empty buffer on; StopRecord ends capture
 * before it ends the writer's input. A set queue_ is the sign that a recording exists, so it is
 * dropped whenever a start fails.
 */
#include "media/AQRecorder.h"

#include <spdlog/spdlog.h>

#include "media/voicenote/Encapsulator.h"

namespace lumesca {

AQRecorder::~AQRecorder() {
    StopRecord();
}

const av::PcmFormat& AQRecorder::recordFormat() {
    static const av::PcmFormat format{8000.0, 1};
    return format;
}

std::size_t AQRecorder::ComputeRecordBufferSize(const av::PcmFormat& format, double seconds) {
    return format.bytesForSeconds(seconds);
}

bool AQRecorder::StartRecord(std::shared_ptr<Encapsulator> encapsulator) {
    // An earlier recording is finished first, since encapsulator_ is about to be replaced.
    StopRecord();
    if (!encapsulator->prepareForEncapsulating()) {
        spdlog::error("StartRecord error: the voice note's header pages could not be written");
        return false;
    }
    encapsulator_ = std::move(encapsulator);
    packetCount_ = 0;
    const av::CaptureQueue::Settings settings{
        recordFormat(), ComputeRecordBufferSize(recordFormat(), kBufferSeconds), kBufferCount};
    queue_ = std::make_unique<av::CaptureQueue>(
        settings, [this](const av::CaptureBuffer& buffer) { MyInputBufferHandler(buffer); });
    lastStatus_ = queue_->start();
    if (lastStatus_ != av::AudioStatus::Ok) {
        spdlog::error("StartRecord error:{}", av::code(lastStatus_));
        // With the queue gone first, nothing can feed the writer while it is closed, and a later
        // StopRecord returns at once.
        queue_.reset();
        encapsulator_->stopEncapsulating(true);
        encapsulator_.reset();
        return false;
    }
    return true;
}

void AQRecorder::StopRecord() {
    if (!queue_) {
        return;
    }
    // The writer gets the sound captured since the last full buffer; only its sub-frame tail is lost.
    queue_->stop(av::CaptureQueue::PartialBuffer::HandOver);
    queue_.reset();
    encapsulator_->stopEncapsulating(false);
    encapsulator_.reset();
}

bool AQRecorder::isRunning() const {
    return queue_ && queue_->isRunning();
}

av::LevelMeterState AQRecorder::currentLevel() const {
    return queue_ ? queue_->level() : av::LevelMeterState{};
}

void AQRecorder::MyInputBufferHandler(const av::CaptureBuffer& buffer) {
    if (buffer.frames == 0) {
        return;
    }
    encapsulator_->inputPCMDataFromBuffer_size(buffer.bytes.data(), buffer.bytes.size());
    // Counts frames, not buffers: a full half-second buffer holds 8000 bytes of 2-byte samples and
    // adds 4000.
    packetCount_ += buffer.frames;
}

}  // namespace lumesca
