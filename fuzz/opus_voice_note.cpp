// Any bytes as a chat voice file: voice messages come from strangers, and the player opens, reads, rewinds
// and closes them through the reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "halyard/OggOpusReader.h"
#include "support/FuzzEntry.h"

namespace {

// One file per process, rewritten for each input: opusfile opens voice files by path.
const std::filesystem::path& opusFuzzInputPath() {
    static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                              ("lumesca-fuzz-opus-" + std::to_string(::getpid()) + ".opus");
    return path;
}

bool opusFuzzWriteInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(opusFuzzInputPath().c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

LUMESCA_FUZZ_ENTRY(opus_voice_note)(const std::uint8_t* data, std::size_t size) {
    if (!opusFuzzWriteInput(data, size)) {
        return 0;
    }
    halyard::OggOpusReader reader;
    if (reader.open(opusFuzzInputPath()) != 1) {
        return 0;
    }
    if (reader.total() < 0 || reader.total() > halyard::OggOpusReader::kMostSamples) {
        __builtin_trap();
    }
    // The player's way through a file: buffers of 16384 bytes, a step back of a second, more buffers.
    std::vector<std::uint8_t> buffer(16384, 0x5a);
    for (int pass = 0; pass < 64 && !reader.isFinished(); ++pass) {
        reader.read(buffer);
        if (pass == 8) {
            reader.seek(-48000);
        }
    }
    if (reader.isFinished()) {
        // A finished reader hands out silence, never what the buffer held.
        reader.read(buffer);
        for (const std::uint8_t byte : buffer) {
            if (byte != 0) {
                __builtin_trap();
            }
        }
    }
    reader.close();
    std::error_code ignored;
    std::filesystem::remove(opusFuzzInputPath(), ignored);
    return 0;
}
