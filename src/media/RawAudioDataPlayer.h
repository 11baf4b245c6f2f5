#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/av/PlaybackQueue.h"

namespace lumesca {

// Plays decoded voice-note PCM (8000 Hz mono 16-bit) as it arrives, through an output queue of four
// 2000-byte buffers refilled 1000 bytes at a time, so sound starts once the first 1000 bytes are decoded.
// When input is over and everything has played, it posts "playingOver" once, with itself as sender.
//
// Threads: start and stop from the owner's thread; PCM and the end of input from the decoding thread;
// refills on the output queue's thread. The PCM, the read position and the idle list are guarded by
// `synlock_`. Destroy it on the owner's thread, never from within "playingOver".
class RawAudioDataPlayer {
  public:
    static constexpr std::size_t kBufferCount = 4;
    static constexpr std::size_t kBufferBytes = 2000;
    static constexpr std::size_t kRefillBytes = 1000;

    RawAudioDataPlayer() = default;
    RawAudioDataPlayer(const RawAudioDataPlayer&) = delete;
    RawAudioDataPlayer& operator=(const RawAudioDataPlayer&) = delete;
    ~RawAudioDataPlayer();

    // Starts the output; when it will not start, "playingOver" is posted at once.
    void startPlay();
    // Stops the sound at once and disposes of the output queue.
    void stopPlay();
    void inputNewDataFromBuffer_size(std::span<const std::uint8_t> bytes);
    void setIsDataInputOver(bool over);

  private:
    void initAudio();
    void prepare();
    // Fills `buffer` with the next PCM and queues it, or leaves it idle.
    void readPCMAndPlay_buffer(av::PlaybackBuffer& buffer);
    // Refills the first idle buffer, if any.
    void refillFirstIdleBuffer();
    void putEmptyBuffer(std::size_t index);
    void removeEmptyBuffer(std::size_t index);
    // Posts "playingOver" once everything has played (all buffers idle, input over, nothing left).
    void postPlayingOverIfDone();

    std::unique_ptr<av::PlaybackQueue> audioQueue_;
    std::vector<av::PlaybackBuffer*> audioQueueBuffers_;

    std::mutex synlock_;  // guards the fields below
    std::vector<std::uint8_t> mPcmData_;
    std::size_t readedBytes_ = 0;
    std::vector<std::size_t> emptyAudioQueueBufferIndexs_;
    bool isDataInputOver_ = false;
    bool playingOverPosted_ = false;
};

}  // namespace lumesca
