#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/img/Bitmap.h"

namespace av {

// The player's notifications, posted on os::NotificationCenter::defaultCenter() from the main loop, with
// the player as sender. Read the new state from the player; a finish carries its reason.
inline constexpr const char* kVideoLoadStateDidChangeNotification = "VideoPlayerLoadStateDidChangeNotification";
inline constexpr const char* kVideoPlaybackDidFinishNotification = "VideoPlayerPlaybackDidFinishNotification";
inline constexpr const char* kVideoIsPreparedToPlayDidChangeNotification =
    "VideoPlayerIsPreparedToPlayDidChangeNotification";
inline constexpr const char* kVideoPlaybackStateDidChangeNotification = "VideoPlayerPlaybackStateDidChangeNotification";
// userInfo of a finish: {kVideoFinishReasonKey: a VideoFinishReason as an integer}.
inline constexpr const char* kVideoFinishReasonKey = "VideoPlayerPlaybackDidFinishReasonUserInfoKey";

enum class VideoPlaybackState : int {
    Stopped = 0,
    Playing = 1,
    Paused = 2,
    Interrupted = 3,
    SeekingForward = 4,
    SeekingBackward = 5,
};

enum class VideoFinishReason : int { Ended = 0, Error = 1, UserExited = 2 };

// Load state bits.
enum VideoLoadState : int {
    kVideoLoadStateUnknown = 0,
    kVideoLoadStatePlayable = 1,
    kVideoLoadStatePlaythroughOK = 2,
    kVideoLoadStateStalled = 4,
};

struct VideoPlayerOptions {
    // The only protocols a player may open: a "file:" address or anything else is refused.
    static constexpr const char* kProtocolWhitelist = "http,https,tcp,tls";

    // How long a read or connection may stay silent before the player gives up with an error.
    double readWriteTimeoutSeconds = 15.0;
    // Extra certificate authorities for HTTPS (the HTTP client's LUMESCA_CA_FILE by default). Certificates
    // are always verified; with a file, the file's authorities are the ones trusted.
    std::filesystem::path certificateAuthorityFile = defaultCertificateAuthorityFile();
    // Audio plays ahead of the media clock by this much, so that the device never runs dry.
    double audioLeadSeconds = 0.2;

    static std::filesystem::path defaultCertificateAuthorityFile();
};

// A network video player over FFmpeg: it opens an address (HTTP or HTTPS), demuxes and decodes it on a
// thread of its own, hands each picture as an RGBA bitmap to the frame sink when its time comes on the
// process clock (so a manual clock drives it), and plays the sound through a PlaybackQueue (AudioOutput).
//
// Life: prepareToPlay() opens and reads the stream's facts; once prepared it posts "prepared" and the load
// state, and starts playing if autoplay is on (or play() was called meanwhile). It plays to the end (finish,
// Ended), fails (finish, Error: an address it may not open, a server that stays silent past the timeout,
// a broken stream) or is shut down (finish, UserExited, unless it had finished already). After a finish or
// shutdown it stays stopped.
//
// Threads: every operation is safe from any thread; the frame sink runs on the player's thread;
// notifications come on the main loop. Destroying the player shuts it down and joins its thread.
class VideoPlayer {
  public:
    // Runs on the player's thread with the picture and its presentation time in seconds.
    using FrameSink = std::function<void(const img::Bitmap& frame, double seconds)>;

    explicit VideoPlayer(std::string url, VideoPlayerOptions options = {});
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;
    ~VideoPlayer();

    // FFmpeg's own log level on the player layer's scale (2 debug, 3 verbose, 4 info, 5 warning, 6 error,
    // 7 fatal, 8 silent), for every player.
    static void setLogLevel(int level);
    // Whether the FFmpeg libraries loaded at run time are the ones the player was built against.
    static bool librariesMatchBuild();

    void setFrameSink(FrameSink sink);
    void setShouldAutoplay(bool autoplay);

    void prepareToPlay();
    void play();
    void pause();
    void shutdown();

    bool isPreparedToPlay() const;
    bool isPlaying() const;
    VideoPlaybackState playbackState() const;
    int loadState() const;
    // In seconds; 0 until prepared, and for a stream that does not tell its length.
    double duration() const;
    // Seconds into the media; setting it seeks there (clamped to the media).
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds);

    const std::string& url() const;

  private:
    struct Engine;
    std::shared_ptr<Engine> engine_;
};

}  // namespace av
