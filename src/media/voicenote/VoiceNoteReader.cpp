/*
 * Loads a voice note into memory and turns its Ogg pages into PCM frames, handed one by one to a
 * callback. The bytes go in chunks to libogg's sync state, which finds the pages. The first
 * playable header page ties the stream state to its serial number, the page after it is passed
 * over as the comment, and later pages yield packets for one codec; a packet counter selects the
 * stage. Damage or a stop ends the loops, and frames already handed over stay counted.
 */
#include "media/voicenote/VoiceNoteReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include <spdlog/spdlog.h>

#include "media/voicenote/SpeexCodec.h"
#include "media/voicenote/VoiceNoteHeader.h"

namespace lumesca {
namespace {

constexpr std::size_t kVoiceNoteReaderChunkBytes = 4096;

// Audio packets start after the header (0) and the comment (1).
constexpr int kVoiceNoteReaderHeaderPacket = 0;
constexpr int kVoiceNoteReaderCommentPacket = 1;

// Pairs ogg_sync_init with ogg_sync_clear so that every way out of the decoder releases libogg's
// buffer. Copying is off because two copies would free the same memory.
struct VoiceNoteReaderSyncState {
    VoiceNoteReaderSyncState() { ogg_sync_init(&state); }
    ~VoiceNoteReaderSyncState() { ogg_sync_clear(&state); }
    VoiceNoteReaderSyncState(const VoiceNoteReaderSyncState&) = delete;
    VoiceNoteReaderSyncState& operator=(const VoiceNoteReaderSyncState&) = delete;
    ogg_sync_state state{};
};

struct VoiceNoteReaderStreamState {
    VoiceNoteReaderStreamState() { ogg_stream_init(&state, 0); }
    ~VoiceNoteReaderStreamState() { ogg_stream_clear(&state); }
    VoiceNoteReaderStreamState(const VoiceNoteReaderStreamState&) = delete;
    VoiceNoteReaderStreamState& operator=(const VoiceNoteReaderStreamState&) = delete;
    ogg_stream_state state{};
};

}  // namespace

VoiceNoteReader::VoiceNoteReader(std::filesystem::path fileName) : mFileName_(std::move(fileName)) {}

std::optional<std::vector<std::uint8_t>> VoiceNoteReader::readFile() const {
    std::ifstream file(mFileName_, std::ios::binary | std::ios::ate);
    if (!file) {
        return std::nullopt;
    }
    // A failed tellg gives -1, which the max turns into 0; cast directly, it would become a huge
    // unsigned size.
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0));
    if (size > voicenote::kMaxFileBytes) {
        error("the voice note " + mFileName_.string() + " is larger than " +
              std::to_string(voicenote::kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A short read, such as from a file that shrank after it was measured, is refused rather than
    // returned with zeros at its end.
    if (static_cast<std::size_t>(file.gcount()) != size) {
        error("the voice note " + mFileName_.string() + " could not be read");
        return std::nullopt;
    }
    return bytes;
}

// Runs the whole decode on the calling thread, with states that live for this one call. After
// damage, pcmBytes still covers the sound before it: 50 good packets and then a bad one give 50 x
// 320 = 16000 bytes, one second, with damaged set.
VoiceNoteReader::DecodingSummary VoiceNoteReader::convertOggToPCMWithData(std::span<const std::uint8_t> data) {
    DecodingSummary summary;
    if (data.size() > voicenote::kMaxFileBytes) {
        error("a voice note of " + std::to_string(data.size()) + " bytes is larger than the cap");
        summary.damaged = true;
        return summary;
    }
    VoiceNoteReaderSyncState sync;
    VoiceNoteReaderStreamState stream;
    SpeexCodec codec;
    codec.open(voicenote::kEncoderQuality);
    std::array<std::int16_t, voicenote::kFrameSamples> frame{};
    std::size_t decodedFrames = 0;
    int packetNo = kVoiceNoteReaderHeaderPacket;
    int acceptedPages = 0;
    std::size_t readBytes = 0;

    // Decodes every packet the stream has ready; false at damage.
    const auto decodeReadyPackets = [&] {
        ogg_packet packet{};
        int got = 0;
        // A packet that runs on into the next page stays in the stream state, and packetout
        // returns 0 until that page is in.
        while (!stopRequested_ && (got = ogg_stream_packetout(&stream.state, &packet)) != 0) {
            if (got < 0) {
                continue;  // a gap in the data: the packets after it still decode
            }
            ++packetNo;
            const auto bytes = static_cast<std::size_t>(packet.bytes);
            if (bytes > voicenote::kMaxAudioPacketBytes) {
                error("an audio packet of " + std::to_string(bytes) + " bytes is larger than a Speex frame can be");
                return false;
            }
            // Checked before decoding, so exactly kMaxDecodedFrames frames may pass and the packet
            // after them is the damage.
            if (decodedFrames == voicenote::kMaxDecodedFrames) {
                error("the voice note holds more sound than a voice note can");
                return false;
            }
            if (codec.decode_length_output({packet.packet, bytes}, frame) != voicenote::kFrameSamples) {
                error("an audio packet could not be decoded");
                return false;
            }
            ++decodedFrames;
            // The span points into `frame`, which the next packet overwrites, so a handler that
            // keeps the sound must copy it.
            packetDecoded_size({reinterpret_cast<const std::uint8_t*>(frame.data()), voicenote::kFrameBytes});
        }
        return true;
    };

    bool fileDone = false;
    while (!stopRequested_ && !fileDone && !summary.damaged) {
        // A short chunk is the last: 5000 bytes go in as 4096 and 904. An exact multiple, such as
        // 8192, takes one more pass with an empty chunk, which skips the copy and ends the loop.
        const std::size_t chunk = std::min(kVoiceNoteReaderChunkBytes, data.size() - readBytes);
        char* buffer = ogg_sync_buffer(&sync.state, static_cast<long>(kVoiceNoteReaderChunkBytes));
        if (buffer == nullptr) {
            error("the number of bytes written overflows the internal storage of the ogg_sync_state struct or an "
                  "internal error occurred.");
            summary.damaged = true;
            break;
        }
        if (chunk > 0) {
            std::memcpy(buffer, data.data() + readBytes, chunk);
        }
        if (ogg_sync_wrote(&sync.state, static_cast<long>(chunk)) != 0) {
            error("the number of bytes written overflows the internal storage of the ogg_sync_state struct or an "
                  "internal error occurred.");
            summary.damaged = true;
            break;
        }
        readBytes += chunk;
        spdlog::trace("byteSizeToRead = {}, oggByteSize = {}, readedBytes = {}", chunk, data.size(), readBytes);

        ogg_page page{};
        int result = 0;
        while (!stopRequested_ && !summary.damaged && (result = ogg_sync_pageout(&sync.state, &page)) != 0) {
            if (result < 0) {
                spdlog::trace("stream has not yet captured sync");
                continue;
            }
            if (packetNo == kVoiceNoteReaderHeaderPacket) {
                spdlog::trace("it's the header page, check the header later");
                // A page that is not a playable header is passed over and the search goes on, so
                // input without one ends with no PCM and damaged unset.
                if (readOggHeaderToStreamState_fromOggPage(stream.state, page)) {
                    packetNo = kVoiceNoteReaderCommentPacket;
                    ++acceptedPages;
                }
                continue;
            }
            // This page never reaches the stream state, but it is counted, so the first audio page
            // gets number 2.
            if (packetNo == kVoiceNoteReaderCommentPacket) {
                spdlog::trace("it's the comment");
                packetNo = kVoiceNoteReaderCommentPacket + 1;
                ++acceptedPages;
                continue;
            }
            // A gap in page numbers is not lost data to us: number the page as the next one expected.
            stream.state.pageno = acceptedPages;
            // Fails for a page whose serial number differs from the header's, so a second stream
            // mixed in counts as damage.
            if (ogg_stream_pagein(&stream.state, &page) != 0) {
                error("ogg_stream_pagein failure");
                summary.damaged = true;
                break;
            }
            ++acceptedPages;
            summary.damaged = !decodeReadyPackets();
        }
        fileDone = chunk < kVoiceNoteReaderChunkBytes;
    }
    codec.close();
    summary.pcmBytes = decodedFrames * voicenote::kFrameBytes;
    spdlog::debug("decode ogg to pcm: {} -> {}", data.size(), summary.pcmBytes);
    return summary;
}

// The whole page body is tested as the header packet, hence the demand for exactly one packet on
// the page. A refused page leaves the stream state untouched.
bool VoiceNoteReader::readOggHeaderToStreamState_fromOggPage(ogg_stream_state& streamState, ogg_page& page) {
    if (ogg_page_bos(&page) == 0 || ogg_page_packets(&page) != 1 ||
        !voicenote::isPlayableHeaderPacket({page.body, static_cast<std::size_t>(page.body_len)})) {
        return false;
    }
    ogg_stream_reset_serialno(&streamState, ogg_page_serialno(&page));
    return true;
}

void VoiceNoteReader::packetDecoded_size(std::span<const std::uint8_t> pcm) {
    if (pcmHandler_) {
        pcmHandler_(pcm);
    }
}

void VoiceNoteReader::error(const std::string& text) {
    spdlog::warn("error:{}", text);
}

}  // namespace lumesca
