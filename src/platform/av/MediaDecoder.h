#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/av/PcmFormat.h"
#include "platform/img/Bitmap.h"

namespace av {

struct VideoPlayerOptions;

// Reads one network media address with FFmpeg and hands out its pictures (RGBA) and sound (16-bit PCM) in
// stream order. Used by one thread at a time (the video player's); calls block on the network, bounded by
// the read/write timeout and by `shouldAbort`, which FFmpeg polls while it waits.
class MediaDecoder {
  public:
    struct Picture {
        img::Bitmap bitmap;
        double seconds = 0;
    };
    struct Sound {
        std::vector<std::uint8_t> bytes;
        double seconds = 0;
    };
    struct End {};
    struct Failure {
        std::string reason;
    };
    using Unit = std::variant<Picture, Sound, End, Failure>;

    // Opens the address with the options' protocol whitelist, timeout and certificate checks, and reads the
    // stream's facts. Null, with `error` set, when it cannot.
    static std::unique_ptr<MediaDecoder> open(const std::string& url, const VideoPlayerOptions& options,
                                              std::function<bool()> shouldAbort, std::string& error);

    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;
    ~MediaDecoder();

    // Seconds; 0 when the stream does not tell.
    double duration() const;
    bool hasAudio() const;
    // The format of every Sound (the stream's rate, mono or stereo).
    PcmFormat audioFormat() const;

    Unit next();
    // Moves to the key frame at or before `seconds`; the units that follow may start before it.
    bool seek(double seconds);

    // Made by open().
    struct Streams;
    explicit MediaDecoder(std::unique_ptr<Streams> streams);

  private:
    std::unique_ptr<Streams> streams_;
};

}  // namespace av
