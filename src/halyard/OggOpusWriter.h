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
// Each page reaches the file as soon as it is made. While it is written the file is ".<name>.part" beside its
// name, which it takes only at close(): whoever finds a voice file under its name finds a whole one, even
// after the process was killed in the middle of a recording. One thread at a time.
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

    // Closes any file first, then starts the file that will be `path` and writes both header pages. 1 on
    // success, 0 otherwise (the file may then hold part of the headers until close or discard).
    int open(const std::filesystem::path& path);
    // Encodes one frame of 1 to 960 samples (16-bit, host order) given as bytes and writes its page.
    // 1 on success; 0 without an open file, after the end-of-stream frame, on an encoder failure or on a
    // short write.
    int writeFrame(std::span<const std::uint8_t> pcm);
    // Ends the file where it stands (no page is added), gives it its name, replacing any file there, and
    // resets every counter. Whether the file is now under its name (false also without an open file).
    bool close();
    // Drops the file being written, leaving its name as it was, and resets every counter.
    void discard();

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

    // Closes the file and resets every counter; whether every byte reached the file.
    bool finish();

    std::filesystem::path path_;
    std::filesystem::path partPath_;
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
