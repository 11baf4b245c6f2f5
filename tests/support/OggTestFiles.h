#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include <ogg/ogg.h>

namespace lumesca::test {

using Bytes = std::vector<std::uint8_t>;

// One Ogg page as libogg reads it back, with the packets that end on it.
struct OggPageInfo {
    long sequence = 0;
    int serial = 0;
    bool beginningOfStream = false;
    bool endOfStream = false;
    std::int64_t granule = 0;
    std::size_t bodyBytes = 0;
    std::vector<Bytes> packets;
};

// Every page of an Ogg file of one logical stream, in order; `trailingBytes` counts bytes after the last
// whole page.
std::vector<OggPageInfo> readOggPages(std::span<const std::uint8_t> file, std::size_t* trailingBytes = nullptr);

// Builds Ogg files packet by packet, for readers' tests: each packet can go on a page of its own serial.
class OggFileBuilder {
  public:
    explicit OggFileBuilder(int serial);
    OggFileBuilder(const OggFileBuilder&) = delete;
    OggFileBuilder& operator=(const OggFileBuilder&) = delete;
    ~OggFileBuilder();

    // Adds the packet and flushes it as a page of its own.
    OggFileBuilder& page(std::span<const std::uint8_t> packet, std::int64_t granule = 0);
    // Adds the packets and flushes them together as one page.
    OggFileBuilder& page(const std::vector<Bytes>& packets, std::int64_t granule);
    // Appends raw bytes, such as a page of another stream.
    OggFileBuilder& raw(std::span<const std::uint8_t> bytes);
    const Bytes& bytes() const { return bytes_; }

  private:
    ogg_stream_state stream_{};
    bool first_ = true;
    std::int64_t packetNumber_ = 0;
    Bytes bytes_;
};

Bytes readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// A 16-bit mono WAV file at 8000 Hz.
void writeWav(const std::filesystem::path& path, std::span<const std::int16_t> samples);

}  // namespace lumesca::test
