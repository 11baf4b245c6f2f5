#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

struct OggOpusFile;

namespace halyard {

// Reads one Ogg Opus voice file at a time as 48 kHz mono 16-bit PCM (files of more channels are mixed down).
// Voice files come from other clients, so nothing in them is trusted: lengths are 64-bit and a stream that
// claims more than kMostSamples is held to that length. One thread at a time.
class OggOpusReader {
  public:
    // Ten minutes, ten times the longest recording the chat screen makes.
    static constexpr std::int64_t kMostSamples = 48000LL * 600;

    OggOpusReader() = default;
    OggOpusReader(const OggOpusReader&) = delete;
    OggOpusReader& operator=(const OggOpusReader&) = delete;
    ~OggOpusReader();

    // Closes any file first. 1 when the file opened as Ogg Opus, 0 otherwise.
    int open(const std::filesystem::path& path);
    // Samples of the whole stream at 48 kHz (within kMostSamples); 0 when it cannot be told.
    std::int64_t total() const { return total_; }
    // Fills the whole buffer: decoded PCM as far as the stream goes, zeros after its end, after a decoding
    // error (which ends the reading) and without an open file.
    void read(std::span<std::uint8_t> buffer);
    // Moves by `delta` samples from the current position, held within the stream. 1 when it moved; 0
    // without a file, for a stream that cannot seek, or when the seek failed.
    int seek(std::int64_t delta);
    void close();

    bool isOpen() const { return file_ != nullptr; }
    bool isFinished() const { return finished_; }

  private:
    // Decodes up to `samples` mono samples into `out`; the samples decoded, 0 at the end, negative on error.
    int decodeMono(std::int16_t* out, int samples);
    std::int64_t position() const;

    OggOpusFile* file_ = nullptr;
    bool seekable_ = false;
    std::int64_t total_ = 0;
    bool finished_ = false;
};

}  // namespace halyard
