#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumesca::test {

// A short FLV video made with FFmpeg's own encoders: Sorenson H.263 pictures, each a flat grey whose level
// climbs with the frame number, a key frame every `keyFrameInterval` pictures, and mono 16-bit PCM sound
// counting up sample by sample (rampSamples), so that what plays can be compared byte for byte.
struct FlvClipShape {
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    int keyFrameInterval = 5;
    double seconds = 2.0;
    int sampleRate = 22050;  // FLV carries PCM at 5512, 11025, 22050 or 44100 Hz
};

struct FlvClip {
    std::string bytes;
    std::vector<std::int16_t> sound;  // every sample of the clip's sound, in order
};

// Written through `scratchFile`, a seekable file, so the muxer records the duration. Empty bytes on failure.
FlvClip makeFlvClip(const std::filesystem::path& scratchFile, const FlvClipShape& shape = {});

}  // namespace lumesca::test
