#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

struct OpusEncoder;

namespace halyard {

// Writes one chat voice file at a time: 16 kHz mono speech as 60 ms Opus frames at 16000 bit/s in an Ogg
// stream. Page 1 holds the identification header, page 2 the comment header (the library's version as
// vendor, no comments, padded), and every later page exactly one audio packet, granule 2880 × n. A last
// frame of fewer than 960 real samples is zero-padded and carries the end-of-stream flag with the end of the
// real audio as its granule position; audio that ends on a frame boundary has no end-of-stream page.
// Each page reaches the file as soon as it is made. One thread at a time.
class OggOpusWriter {
  public:
    static constexpr int kInputSampleRate = 16000;
    static constexpr int kFrameSamples = 960;  // 60 ms at 16 kHz
    static constexpr int kFrameBytes = kFrameSamples * 2;
    static constexpr int kBitrate = 16000;
    static constexpr int kGranulePerFrame = kFrameSamples * 48000 / kInputSampleRate;

    OggOpusWriter();
    OggOpusWriter(const OggOpusWriter&) = delete;
    OggOpusWriter& operator=(const OggOpusWriter&) = delete;
    ~OggOpusWriter();

    // Closes any file first, then creates or truncates `path` and writes both header pages. 1 on success,
    // 0 otherwise (the file may then hold part of the headers until close).
    int open(const std::filesystem::path& path);
    // Encodes one frame of 1 to 960 samples (16-bit, host order) given as bytes and writes its page.
    // 1 on success; 0 without an open file, after the end-of-stream frame, on an encoder failure or on a
    // short write.
    int writeFrame(std::span<const std::uint8_t> pcm);
    // Ends the file where it stands (no page is added) and resets every counter.
    void close();

    bool isOpen() const { return file_ != nullptr; }
    int preSkip() const { return preSkip_; }

  private:
    struct Stream;
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct EncoderDestroyer {
        void operator()(OpusEncoder* encoder) const;
    };

    bool writeHeaderPacket(std::span<const std::uint8_t> packet, std::int64_t packetNumber, bool beginning);
    // Writes pages while `takePage` yields one; false on a short write.
    template <typename TakePage>
    bool writePages(TakePage takePage);

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::unique_ptr<OpusEncoder, EncoderDestroyer> encoder_;
    std::unique_ptr<Stream> stream_;
    std::vector<std::uint8_t> packet_;
    int preSkip_ = 0;
    std::int64_t packetIndex_ = -1;
    std::int64_t totalSamples_ = 0;
    std::int64_t encoderGranule_ = 0;
    std::int64_t lastPageGranule_ = 0;
    std::int64_t pendingSegments_ = 0;
    bool ended_ = false;  // the end-of-stream packet is written: nothing may follow it
};

}  // namespace halyard
