#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/av/PcmFormat.h"

namespace lumesca::test {

// Writes 16-bit PCM WAV files for the microphone to hear (av::WavFileSource). Returns whether it wrote.
bool writeWavFile(const std::filesystem::path& path, const av::PcmFormat& format,
                  std::span<const std::int16_t> samples);

// `frames` frames counting up from `first` (wrapping at 16 bits) on every channel: each sample tells where it
// came from, so a test can check that nothing was lost, doubled or reordered.
std::vector<std::int16_t> rampSamples(std::size_t frames, int channels = 1, std::int16_t first = 0);

}  // namespace lumesca::test
