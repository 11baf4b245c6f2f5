/*
 * Plays 8 kHz mono PCM that arrives piece by piece. Input is appended to `mPcmData_`,
 * `readedBytes_` marks how far it has been handed out, and a list of idle buffer indexes tells
 * which output buffers may be filled. New input and the queue's finished-buffer callback both lead
 * to `readPCMAndPlay_buffer`, so `synlock_` guards this shared state. Once the input is declared
 * over, the data is used up and the buffers are all idle, "playingOver" is posted once per start.
 */
#include "media/RawAudioDataPlayer.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/os/NotificationCenter.h"

namespace lumesca {

RawAudioDataPlayer::~RawAudioDataPlayer() {
    stopPlay();
}

void RawAudioDataPlayer::initAudio() {
    audioQueue_ = std::make_unique<av::PlaybackQueue>(
        av::PcmFormat{8000.0, 1}, [this](av::PlaybackBuffer& buffer) {
            {
                std::lock_guard lock(synlock_);
                // The lock is confined to this block because `readPCMAndPlay_buffer` takes it
                // again itself.
                putEmptyBuffer(buffer.index());
            }
            readPCMAndPlay_buffer(buffer);
        });
    audioQueueBuffers_.clear();
    for (std::size_t index = 0; index < kBufferCount; ++index) {
        // `refillFirstIdleBuffer` uses a buffer's index as its position in this vector, so the
        // buffers must be stored in index order.
        audioQueueBuffers_.push_back(&audioQueue_->allocateBuffer(kBufferBytes));
        spdlog::trace("AudioQueueAllocateBuffer i = {},result = 0", index);
    }
}

// Resets the reading position but not `mPcmData_`, so sound fed in before the start is played from
// its first byte. The end-of-input mark is cleared too, so it has to be set after `startPlay`.
void RawAudioDataPlayer::prepare() {
    std::lock_guard lock(synlock_);
    isDataInputOver_ = false;
    readedBytes_ = 0;
    emptyAudioQueueBufferIndexs_.clear();
    playingOverPosted_ = false;
}

void RawAudioDataPlayer::startPlay() {
    initAudio();
    prepare();
    if (const auto status = audioQueue_->start(); status != av::AudioStatus::Ok) {
        spdlog::warn("voice playback: the output queue did not start: {}", av::describe(status));
        {
            std::lock_guard lock(synlock_);
            playingOverPosted_ = true;
        }
        // A listener waiting for the end is told at once when the queue can't start; the flag set
        // just before keeps a second notice from following.
        os::NotificationCenter::defaultCenter().post(os::Notification{"playingOver", {}, nullptr, this});
        return;
    }
    {
        std::lock_guard lock(synlock_);
        for (const auto* buffer : audioQueueBuffers_) {
            // `prepare` emptied the idle list, and a buffer not on it is never filled, so the
            // buffers are listed before they are offered.
            putEmptyBuffer(buffer->index());
        }
    }
    for (auto* buffer : audioQueueBuffers_) {
        readPCMAndPlay_buffer(*buffer);
    }
}

void RawAudioDataPlayer::stopPlay() {
    if (audioQueue_) {
        audioQueue_->stop(av::PlaybackQueue::StopMode::Immediately);
        audioQueue_.reset();
        // The vector holds plain pointers to buffers that came from the queue, so it is emptied
        // along with it.
        audioQueueBuffers_.clear();
    }
}

void RawAudioDataPlayer::inputNewDataFromBuffer_size(std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard lock(synlock_);
        mPcmData_.insert(mPcmData_.end(), bytes.begin(), bytes.end());
    }
    refillFirstIdleBuffer();
}

void RawAudioDataPlayer::setIsDataInputOver(bool over) {
    {
        std::lock_guard lock(synlock_);
        isDataInputOver_ = over;
    }
    if (over) {
        // A remainder under a refill's size still plays; with nothing left, playback is over.
        refillFirstIdleBuffer();
        postPlayingOverIfDone();
    }
}

void RawAudioDataPlayer::refillFirstIdleBuffer() {
    av::PlaybackBuffer* idle = nullptr;
    {
        std::lock_guard lock(synlock_);
        // Before `startPlay` there are no buffers, and input simply collects in `mPcmData_`.
        if (!emptyAudioQueueBufferIndexs_.empty() && !audioQueueBuffers_.empty()) {
            idle = audioQueueBuffers_[emptyAudioQueueBufferIndexs_.front()];
        }
    }
    if (idle != nullptr) {
        readPCMAndPlay_buffer(*idle);
    }
}

void RawAudioDataPlayer::readPCMAndPlay_buffer(av::PlaybackBuffer& buffer) {
    bool queue = false;
    {
        std::lock_guard lock(synlock_);
        const bool idle = std::find(emptyAudioQueueBufferIndexs_.begin(), emptyAudioQueueBufferIndexs_.end(),
                                    buffer.index()) != emptyAudioQueueBufferIndexs_.end();
        // Can't wrap below zero, since `readedBytes_` only ever advances by at most what is
        // available. With two and a half refills unread and the input over, three passes take a
        // full, a full and a half refill; with the input still open, the half waits for more.
        const std::size_t available = mPcmData_.size() - readedBytes_;
        // Only an idle buffer is filled: the decoding and the audio threads may offer the same one, and the
        // first to take it off the idle list owns it until it is queued.
        if (idle && available > 0 && (available >= kRefillBytes || isDataInputOver_)) {
            removeEmptyBuffer(buffer.index());
            const std::size_t bytes = std::min(available, kRefillBytes);
            std::copy_n(mPcmData_.begin() + static_cast<std::ptrdiff_t>(readedBytes_), bytes, buffer.data().begin());
            buffer.byteSize = bytes;
            readedBytes_ += bytes;
            queue = true;
        }
    }
    if (queue && audioQueue_->enqueue(buffer) != av::AudioStatus::Ok) {
        std::lock_guard lock(synlock_);
        // A buffer the queue refused gets no finished callback, so it goes back on the idle list
        // here; otherwise the count needed for the end would never be reached.
        putEmptyBuffer(buffer.index());
    }
    postPlayingOverIfDone();
}

void RawAudioDataPlayer::postPlayingOverIfDone() {
    {
        std::lock_guard lock(synlock_);
        if (playingOverPosted_ || !isDataInputOver_ || readedBytes_ < mPcmData_.size() ||
            emptyAudioQueueBufferIndexs_.size() < kBufferCount) {
            return;
        }
        // Set under the lock, so only one of two threads arriving together gets to post. The post
        // itself comes after the lock is released, which leaves observers free to call back into
        // the player.
        playingOverPosted_ = true;
    }
    spdlog::debug("audio queue play over");
    os::NotificationCenter::defaultCenter().post(os::Notification{"playingOver", {}, nullptr, this});
}

void RawAudioDataPlayer::putEmptyBuffer(std::size_t index) {
    // An index is listed at most once, because the end test compares the list's size with
    // `kBufferCount`; a duplicate could report the end while a buffer is still sounding.
    if (std::find(emptyAudioQueueBufferIndexs_.begin(), emptyAudioQueueBufferIndexs_.end(), index) ==
        emptyAudioQueueBufferIndexs_.end()) {
        emptyAudioQueueBufferIndexs_.push_back(index);
    }
}

void RawAudioDataPlayer::removeEmptyBuffer(std::size_t index) {
    std::erase(emptyAudioQueueBufferIndexs_, index);
}

}  // namespace lumesca
