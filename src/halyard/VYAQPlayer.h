#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "halyard/OggOpusReader.h"
#include "platform/os/RunLoop.h"

namespace av {
class PlaybackBuffer;
class PlaybackQueue;
}  // namespace av

namespace halyard {

// Plays one chat voice file through an output queue of three 16384-byte buffers of 48 kHz mono PCM, refilled
// from the file on `loop` (the starting thread's loop). It posts OstraNotifyPlaybackProgross after each
// buffer queued, and kPlaybackQueueStoppedNotification when the output stops running: after the last buffer
// of the file has played, or after stop().
//
// Threads: use it on the thread that runs `loop`; its callbacks run there too.
class VYAQPlayer {
  public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr std::size_t kBufferBytes = 16384;
    static constexpr std::size_t kBufferCount = 3;

    explicit VYAQPlayer(os::RunLoop& loop = os::RunLoop::main());
    VYAQPlayer(const VYAQPlayer&) = delete;
    VYAQPlayer& operator=(const VYAQPlayer&) = delete;
    ~VYAQPlayer();

    // Plays the file; afterwards isRunning() tells whether it plays. Does nothing while running.
    void start(const std::filesystem::path& path);
    // Stops the sound at once. Does nothing when not running.
    void stop();
    // Steps back one second while playing; buffers already queued still play first.
    void rewind();
    bool isRunning() const { return running_; }
    // Numbers each start, so a stop notification names the playback it ends.
    std::uint64_t playbackNumber() const { return playbackNumber_; }

  private:
    bool openFile(const std::filesystem::path& path);
    bool makeQueue();
    void fillBuffer(av::PlaybackBuffer& buffer);
    void requestEndAfterDraining();
    void releaseEverything();

    os::RunLoop& loop_;
    std::int64_t totalBytes_ = 0;
    std::int64_t handedOutBytes_ = 0;
    std::unique_ptr<av::PlaybackQueue> queue_;
    std::vector<av::PlaybackBuffer*> buffers_;  // owned by the queue
    OggOpusReader reader_;
    bool running_ = false;
    bool fileOpen_ = false;
    bool endRequested_ = false;  // the file ran out while priming, before the queue started
    std::uint64_t playbackNumber_ = 0;
};

}  // namespace halyard
