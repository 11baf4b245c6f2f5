/*
 * Writes sample files through libsndfile and makes ramps of samples whose values show their
 * position.
 */
#include "support/WavWriter.h"

#include <memory>

#include <sndfile.h>

namespace lumesca::test {
namespace {

struct WavWriterCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

bool writeWavFile(const std::filesystem::path& path, const av::PcmFormat& format,
                  std::span<const std::int16_t> samples) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(format.sampleRate);
    info.channels = format.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::unique_ptr<SNDFILE, WavWriterCloser> file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) {
        return false;
    }
    // The count is in frames, not samples, and the division drops an incomplete last frame: 5
    // samples on 2 channels write 2 frames. The channel count must not be zero.
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(format.channels));
    return sf_writef_short(file.get(), samples.data(), frames) == frames;
}

std::vector<std::int16_t> rampSamples(std::size_t frames, int channels, std::int16_t first) {
    std::vector<std::int16_t> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // The cast through the unsigned type cuts the sum to 16 bits: starting from 32767, frame 1
        // gives 32768, which is stored as -32768.
        const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(first + frame));
        samples.insert(samples.end(), static_cast<std::size_t>(channels), value);
    }
    return samples;
}

}  // namespace lumesca::test
