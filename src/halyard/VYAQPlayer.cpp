/*
 * Streams a decoded voice file into an output queue. start() opens the file, builds the queue and
 * fills its buffers by hand; after that the queue calls fillBuffer() whenever it wants one
 * refilled. totalBytes_ and handedOutBytes_ decide how much is left and when to ask for the end.
 * Only stop() clears running_, so a file that has played out still needs a stop() before the next
 * start().
 */
#include "halyard/VYAQPlayer.h"

#include <algorithm>

#include "halyard/IMLog.h"
#include "halyard/OstraVoiceNotifications.h"
#include "platform/av/PlaybackQueue.h"
#include "platform/os/NotificationCenter.h"

namespace halyard {

VYAQPlayer::VYAQPlayer(os::RunLoop& loop) : loop_(loop) {}

VYAQPlayer::~VYAQPlayer() {
    stop();
    releaseEverything();
}

void VYAQPlayer::start(const std::filesystem::path& path) {
    if (running_) {
        return;
    }
    if (!openFile(path) || !makeQueue()) {
        releaseEverything();
        return;
    }
    ++playbackNumber_;
    for (auto* buffer : buffers_) {
        fillBuffer(*buffer);
    }
    if (const auto status = queue_->start(); status != av::AudioStatus::Ok) {
        IMLog("ERROR Starting Playing Queue {}", av::code(status));
        releaseEverything();
        return;
    }
    running_ = true;
    // A short file can run out during the filling above, when the queue was not yet running and
    // could not be told to drain.
    if (endRequested_) {
        queue_->stop(av::PlaybackQueue::StopMode::AfterDraining);
    }
}

bool VYAQPlayer::openFile(const std::filesystem::path& path) {
    fileOpen_ = false;
    if (reader_.open(path) == 0) {
        IMLog("Openfile failed");
        return false;
    }
    fileOpen_ = true;
    IMLog("Duration = {}", reader_.total());
    // Two bytes for each mono sample: 48000 samples are 96000 bytes.
    totalBytes_ = reader_.total() * 2;
    handedOutBytes_ = 0;
    endRequested_ = false;
    return true;
}

bool VYAQPlayer::makeQueue() {
    const av::PcmFormat format{kSampleRate, 1};
    queue_ = std::make_unique<av::PlaybackQueue>(
        format, [this](av::PlaybackBuffer& buffer) { fillBuffer(buffer); }, loop_);
    // start() raises playbackNumber_ only once this method has succeeded, hence the + 1. The
    // listener keeps its own copy, so a late notice still names its own playback.
    const std::uint64_t number = playbackNumber_ + 1;
    queue_->setRunningListener([number](bool running) {
        if (!running) {
            os::NotificationCenter::defaultCenter().post(
                os::Notification{kPlaybackQueueStoppedNotification, number, nullptr, nullptr});
        }
    });
    for (std::size_t index = 0; index < kBufferCount; ++index) {
        buffers_.push_back(&queue_->allocateBuffer(kBufferBytes));
    }
    queue_->setVolume(1.0f);
    return true;
}

void VYAQPlayer::fillBuffer(av::PlaybackBuffer& buffer) {
    // With 96000 bytes, five buffers take 16384 each and the sixth the remaining 14080; a later
    // call gets 0 and queues nothing.
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(totalBytes_ - handedOutBytes_, 0, static_cast<std::int64_t>(kBufferBytes)));
    if (count > 0) {
        reader_.read(buffer.data().first(count));
        handedOutBytes_ += static_cast<std::int64_t>(count);
    }
    if (handedOutBytes_ >= totalBytes_) {
        if (count > 0) {
            buffer.byteSize = count;
            queue_->enqueue(buffer);
        }
        requestEndAfterDraining();
        return;
    }
    buffer.byteSize = kBufferBytes;
    queue_->enqueue(buffer);
    const float progress = static_cast<float>(static_cast<double>(handedOutBytes_) / static_cast<double>(totalBytes_));
    os::NotificationCenter::defaultCenter().post(os::Notification{OstraNotifyPlaybackProgross, progress, nullptr, this});
}

void VYAQPlayer::requestEndAfterDraining() {
    if (queue_->isRunning()) {
        queue_->stop(av::PlaybackQueue::StopMode::AfterDraining);
    } else {
        endRequested_ = true;
    }
}

void VYAQPlayer::stop() {
    if (!running_) {
        return;
    }
    queue_->stop(av::PlaybackQueue::StopMode::Immediately);
    releaseEverything();
    running_ = false;
}

void VYAQPlayer::rewind() {
    if (!running_ || !fileOpen_ || totalBytes_ <= 0) {
        return;
    }
    // The byte count must follow the reader, so it moves back by 96000, one second, only if the
    // seek worked, and not below 0.
    if (reader_.seek(-static_cast<std::int64_t>(kSampleRate)) == 1) {
        handedOutBytes_ = std::max<std::int64_t>(handedOutBytes_ - static_cast<std::int64_t>(kSampleRate) * 2, 0);
    }
}

void VYAQPlayer::releaseEverything() {
    // The queue goes first, since its callback reads from the reader closed below and it owns what
    // buffers_ points to.
    queue_.reset();
    buffers_.clear();
    if (fileOpen_) {
        reader_.close();
        fileOpen_ = false;
    }
    totalBytes_ = 0;
    handedOutBytes_ = 0;
    endRequested_ = false;
}

}  // namespace halyard
