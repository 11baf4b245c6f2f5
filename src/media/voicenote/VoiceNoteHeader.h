#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "media/voicenote/VoiceNoteFormat.h"

namespace lumesca::voicenote {

// The stream description the writer puts in the header packet.
struct StreamFields {
    std::int32_t mode = kNarrowBandMode;
    std::int32_t sampleRate = kSampleRate;
    std::int32_t channels = kChannels;
    std::int32_t framesPerPacket = 1;
    bool vbr = true;
};

// The 80-byte Speex header packet: `version` (the writer header's text, cut to 20 bytes and NUL-padded)
// and the stream fields; every other field is fixed (version id 1, bit-stream version 4, bit rate -1,
// 160-sample frames, no extra headers). Integers are 32-bit little-endian.
std::array<std::uint8_t, kHeaderPacketBytes> makeHeaderPacket(std::string_view version, const StreamFields& fields);

// The comment packet: the label's length, the label, and no user comments.
std::vector<std::uint8_t> makeCommentPacket(std::string_view vendorLabel);

// Whether a header packet describes a stream the reader can play: 80 bytes, the "Speex   " magic, narrow
// band at 8000 Hz, one channel.
bool isPlayableHeaderPacket(std::span<const std::uint8_t> packet);

}  // namespace lumesca::voicenote
