/*
 * Builds and checks the two packets that open a voice note, placing each number at a fixed offset
 * in little-endian order whatever the machine's own order. The writer uses the two make functions,
 * and isPlayableHeaderPacket reads a header back through the same offsets, so changing one affects
 * both directions.
 */
#include "media/voicenote/VoiceNoteHeader.h"

#include <algorithm>
#include <cstddef>

namespace lumesca::voicenote {
namespace {

// Field offsets in the header packet.
constexpr std::size_t kVersionOffset = 8;
// The version text fills 8..27, and from here the fields follow every 4 bytes.
constexpr std::size_t kVersionIdOffset = 28;
constexpr std::size_t kHeaderSizeOffset = 32;
constexpr std::size_t kRateOffset = 36;
constexpr std::size_t kModeOffset = 40;
constexpr std::size_t kModeBitstreamVersionOffset = 44;
constexpr std::size_t kChannelsOffset = 48;
constexpr std::size_t kBitrateOffset = 52;
constexpr std::size_t kFrameSizeOffset = 56;
constexpr std::size_t kVbrOffset = 60;
constexpr std::size_t kFramesPerPacketOffset = 64;

constexpr std::int32_t kSpeexVersionId = 1;
constexpr std::int32_t kNarrowBandBitstreamVersion = 4;
constexpr std::int32_t kUnstatedBitrate = -1;

// The lowest byte goes first: 8000 is 0x1F40 and is stored as 40 1F 00 00. Going through unsigned
// stores -1 as four FF bytes. The packet must reach at least offset + 4.
void voiceNoteHeaderPutInt32(std::span<std::uint8_t> packet, std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t byte = 0; byte < 4; ++byte) {
        packet[offset + byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
    }
}

// Undoes voiceNoteHeaderPutInt32. The bits gather in an unsigned value, so a high byte of 0x80 or
// more does not shift into a sign bit.
std::int32_t voiceNoteHeaderInt32At(std::span<const std::uint8_t> packet, std::size_t offset) {
    std::uint32_t bits = 0;
    for (std::size_t byte = 0; byte < 4; ++byte) {
        bits |= static_cast<std::uint32_t>(packet[offset + byte]) << (8 * byte);
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::array<std::uint8_t, kHeaderPacketBytes> makeHeaderPacket(std::string_view version,
                                                              const StreamFields& fields) {
    std::array<std::uint8_t, kHeaderPacketBytes> packet{};
    std::copy(kHeaderMagic.begin(), kHeaderMagic.end(), packet.begin());
    // A longer version is cut so it cannot run into the version id; a shorter one leaves zeros
    // behind it.
    const auto versionBytes = version.substr(0, kHeaderVersionBytes);
    std::copy(versionBytes.begin(), versionBytes.end(), packet.begin() + kVersionOffset);
    voiceNoteHeaderPutInt32(packet, kVersionIdOffset, kSpeexVersionId);
    voiceNoteHeaderPutInt32(packet, kHeaderSizeOffset, static_cast<std::int32_t>(kHeaderPacketBytes));
    voiceNoteHeaderPutInt32(packet, kRateOffset, fields.sampleRate);
    voiceNoteHeaderPutInt32(packet, kModeOffset, fields.mode);
    voiceNoteHeaderPutInt32(packet, kModeBitstreamVersionOffset, kNarrowBandBitstreamVersion);
    voiceNoteHeaderPutInt32(packet, kChannelsOffset, fields.channels);
    voiceNoteHeaderPutInt32(packet, kBitrateOffset, kUnstatedBitrate);
    voiceNoteHeaderPutInt32(packet, kFrameSizeOffset, kFrameSamples);
    voiceNoteHeaderPutInt32(packet, kVbrOffset, fields.vbr ? 1 : 0);
    voiceNoteHeaderPutInt32(packet, kFramesPerPacketOffset, fields.framesPerPacket);
    // Extra headers and both reserved fields stay 0.
    return packet;
}

std::vector<std::uint8_t> makeCommentPacket(std::string_view vendorLabel) {
    // The layout is the label's length, the label, and a count of zero further comments: 4 + 27 +
    // 4 = 35 bytes for kEncoderLabel, beginning 1B 00 00 00.
    std::vector<std::uint8_t> packet(4 + vendorLabel.size() + 4, 0);
    voiceNoteHeaderPutInt32(packet, 0, static_cast<std::int32_t>(vendorLabel.size()));
    std::copy(vendorLabel.begin(), vendorLabel.end(), packet.begin() + 4);
    return packet;
}

bool isPlayableHeaderPacket(std::span<const std::uint8_t> packet) {
    // The size test must come first, as the reads after it rely on the packet being long enough.
    // The version text, frame size, VBR flag and frames per packet are not compared, so notes
    // differing there still pass.
    return packet.size() == kHeaderPacketBytes &&
           std::equal(kHeaderMagic.begin(), kHeaderMagic.end(), packet.begin()) &&
           voiceNoteHeaderInt32At(packet, kModeOffset) == kNarrowBandMode &&
           voiceNoteHeaderInt32At(packet, kRateOffset) == kSampleRate &&
           voiceNoteHeaderInt32At(packet, kChannelsOffset) == kChannels;
}

}  // namespace lumesca::voicenote
