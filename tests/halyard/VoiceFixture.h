#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "HalyardFixture.h"
#include "support/AvState.h"

namespace lumesca::test {

// The kit's fixture with the device's audio fresh, the microphone allowed and hearing `speech` (16 kHz
// speech-like sound, then silence), and the voice engine torn down and back to its settings before and after.
class VoiceFixture : public HalyardFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Plays `samples` of 16 kHz speech into the microphone from now on.
    void speakIntoMicrophone(std::size_t samples);
    // Writes 16 kHz speech through our writer; the file's path.
    std::filesystem::path writeVoiceFile(const std::string& name, std::size_t samples);
    std::filesystem::path documents() const;

    ScopedAvState avState_;
};

// Runs `count` capture buffers' worth of the process clock (1601 frames at 16 kHz each), exactly.
os::Seconds captureBuffersSeconds(std::size_t count);

// Decodes a whole voice file with our reader: its 48 kHz samples.
std::vector<std::int16_t> decodeVoiceFile(const std::filesystem::path& path);

}  // namespace lumesca::test
