/*
 * Reads Ogg data back through libogg, builds it the same way, and reads and writes whole files for
 * tests. Reading puts all the bytes into one sync state, which yields pages, and feeds each page
 * to one stream state, which yields packets. The builder goes the other way: packets enter its
 * stream state, and flushed pages are appended to its byte buffer.
 */
#include "support/OggTestFiles.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace lumesca::test {

std::vector<OggPageInfo> readOggPages(std::span<const std::uint8_t> file, std::size_t* trailingBytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::copy(file.begin(), file.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));

    std::vector<OggPageInfo> pages;
    ogg_stream_state stream;
    bool streamOpen = false;
    ogg_page page;
    std::size_t consumed = 0;
    // ogg_sync_pageout returns 1 for a whole page, 0 when it needs more data and -1 when it had to
    // skip bytes, so reading stops at the first gap and everything from there on counts as
    // trailing. A 100-byte file whose one whole page has a 28-byte header and a 40-byte body
    // leaves 100 - 68 = 32.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        consumed += static_cast<std::size_t>(page.header_len + page.body_len);
        // The stream state needs a serial number, known only once the first page is in.
        if (!streamOpen) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamOpen = true;
        }
        OggPageInfo info;
        info.sequence = ogg_page_pageno(&page);
        info.serial = ogg_page_serialno(&page);
        info.beginningOfStream = ogg_page_bos(&page) != 0;
        info.endOfStream = ogg_page_eos(&page) != 0;
        info.granule = ogg_page_granulepos(&page);
        info.bodyBytes = static_cast<std::size_t>(page.body_len);
        // A page with another serial is refused here; it is still listed, but without packets.
        if (ogg_stream_pagein(&stream, &page) == 0) {
            ogg_packet packet;
            // A packet that goes on into the next page comes out only when its last part is in.
            // Its bytes are copied because they point into the stream state's own buffer.
            while (ogg_stream_packetout(&stream, &packet) == 1) {
                info.packets.emplace_back(packet.packet, packet.packet + packet.bytes);
            }
        }
        pages.push_back(std::move(info));
    }
    // Without any page the stream state was never initialised, and clearing it would free wild
    // pointers.
    if (streamOpen) {
        ogg_stream_clear(&stream);
    }
    ogg_sync_clear(&sync);
    if (trailingBytes != nullptr) {
        *trailingBytes = file.size() - consumed;
    }
    return pages;
}

OggFileBuilder::OggFileBuilder(int serial) {
    ogg_stream_init(&stream_, serial);
}

OggFileBuilder::~OggFileBuilder() {
    ogg_stream_clear(&stream_);
}

// Wrapping the packet in a vector selects the overload below; an empty span still makes one
// packet, of zero bytes.
OggFileBuilder& OggFileBuilder::page(std::span<const std::uint8_t> packet, std::int64_t granule) {
    return page(std::vector<Bytes>{Bytes(packet.begin(), packet.end())}, granule);
}

OggFileBuilder& OggFileBuilder::page(const std::vector<Bytes>& packets, std::int64_t granule) {
    for (const auto& body : packets) {
        ogg_packet packet{};
        // libogg's field is not const, but ogg_stream_packetin only copies from it, so `packets`
        // need not outlive the call.
        packet.packet = const_cast<unsigned char*>(body.data());
        packet.bytes = static_cast<long>(body.size());
        // Set for the first packet of the builder's whole life, not of each call. The
        // end-of-stream flag stays 0 on every packet.
        packet.b_o_s = first_ ? 1 : 0;
        packet.granulepos = granule;
        packet.packetno = packetNumber_++;
        first_ = false;
        ogg_stream_packetin(&stream_, &packet);
    }
    ogg_page page;
    // One flush gives at most one page of 255 segments, so the loop runs until nothing is left. A
    // packet of 65025 bytes needs 65025 / 255 + 1 = 256 segments and spills onto a second page.
    while (ogg_stream_flush(&stream_, &page) != 0) {
        bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
        bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
    }
    return *this;
}

// Bypasses the stream state, so the page numbers of later page() calls do not count what is added
// here.
OggFileBuilder& OggFileBuilder::raw(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes readBytes(const std::filesystem::path& path) {
    // In one read of the file's size, not byte by byte: the kill tests read hundreds of megabytes in all.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    // The file was opened at its end, so tellg() is its size; max() keeps a failed tellg(), which
    // is -1, from becoming a huge size.
    Bytes bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open makes the write fail too, so one check covers both.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void writeWav(const std::filesystem::path& path, std::span<const std::int16_t> samples) {
    Bytes wav;
    // Appends the low `bytes` bytes of the value, lowest first, as WAV wants them: 8000 is 0x1F40
    // and goes out as 40 1F 00 00.
    const auto put = [&wav](std::uint32_t value, int bytes) {
        for (int byte = 0; byte < bytes; ++byte) {
            wav.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
        }
    };
    const auto tag = [&wav](const char* text) { wav.insert(wav.end(), text, text + 4); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and length: four samples make 8 data bytes,
    // a size of 44 and a file of 52.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);         // PCM
    put(1, 2);         // mono
    put(8000, 4);      // sample rate
    put(16000, 4);     // byte rate
    put(2, 2);         // block align
    put(16, 2);        // bits per sample
    tag("data");
    put(dataBytes, 4);
    for (const auto sample : samples) {
        put(static_cast<std::uint16_t>(sample), 2);
    }
    writeBytes(path, wav);
}

}  // namespace lumesca::test
