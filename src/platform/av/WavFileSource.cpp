/*
 * Plays a WAV file as captured sound. open() checks the requested format, then the path, then the
 * file's own header, and only a full match yields a stream, which takes over the libsndfile
 * handle. Reads then pull frames from that handle until one comes up short, which closes it and
 * leaves zeros for the reads that follow.
 */
#include "platform/av/WavFileSource.h"

#include <algorithm>
#include <system_error>

#include <sndfile.h>
#include <spdlog/spdlog.h>

namespace av {
namespace {

struct WavSourceFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using WavSourceFile = std::unique_ptr<SNDFILE, WavSourceFileCloser>;

class WavFileStream final : public CaptureStream {
  public:
    WavFileStream(WavSourceFile file, std::size_t channels) : file_(std::move(file)), channels_(channels) {}

    Read read(std::span<std::int16_t> samples) override {
        const std::size_t frames = samples.size() / channels_;
        std::size_t taken = 0;
        if (file_) {
            // A negative count would become huge as an unsigned value, so it is raised to 0 first.
            taken = static_cast<std::size_t>(
                std::max<sf_count_t>(0, sf_readf_short(file_.get(), samples.data(), static_cast<sf_count_t>(frames))));
            if (taken < frames) {
                file_.reset();
            }
        }
        // With 2 channels, a request for 960 samples (480 frames) that finds 100 frames left
        // zeroes samples 200 to 959, yet still reports 480 frames.
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(taken * channels_), samples.end(), std::int16_t{0});
        return {frames, AudioStatus::Ok};
    }

  private:
    WavSourceFile file_;
    std::size_t channels_;
};

// The masks drop the byte-order bits; libsndfile's separate WAVEX type does not pass.
bool isPcm16Wav(const SF_INFO& info) {
    return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
}

}  // namespace

WavFileSource::WavFileSource(std::filesystem::path path) : path_(std::move(path)) {}

CaptureSource::Opened WavFileSource::open(const PcmFormat& format) const {
    if (!format.isValid()) {
        return {nullptr, AudioStatus::InvalidSettings};
    }
    // With an error code, a failed lookup returns false instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error)) {
        spdlog::warn("av: no WAV file at {}", path_.string());
        return {nullptr, AudioStatus::FileNotFound};
    }
    SF_INFO info{};
    WavSourceFile file(sf_open(path_.c_str(), SFM_READ, &info));
    if (!file) {
        // No handle exists after a failed open, so the reason is read with a null one.
        spdlog::warn("av: cannot read {} as sound: {}", path_.string(), sf_strerror(nullptr));
        return {nullptr, AudioStatus::FormatNotSupported};
    }
    if (!isPcm16Wav(info) || info.channels != format.channels ||
        static_cast<double>(info.samplerate) != format.sampleRate) {
        spdlog::warn("av: {} is not 16-bit WAV at {} Hz with {} channels", path_.string(), format.sampleRate,
                     format.channels);
        return {nullptr, AudioStatus::FormatNotSupported};
    }
    return {std::make_unique<WavFileStream>(std::move(file), static_cast<std::size_t>(format.channels)),
            AudioStatus::Ok};
}

}  // namespace av
