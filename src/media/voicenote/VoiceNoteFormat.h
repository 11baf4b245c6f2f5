#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The voice-note file: Speex narrow-band frames in one Ogg logical stream. Page 0 holds the 80-byte Speex
// header, page 1 the 35-byte comment, every later page audio packets of one 20 ms frame each. Writer and
// reader share these facts.
namespace lumesca::voicenote {

inline constexpr std::int32_t kSampleRate = 8000;
inline constexpr std::int32_t kChannels = 1;
inline constexpr std::int32_t kNarrowBandMode = 0;
inline constexpr int kFrameSamples = 160;
inline constexpr std::size_t kFrameBytes = kFrameSamples * sizeof(std::int16_t);
inline constexpr int kEncoderQuality = 4;

inline constexpr std::size_t kHeaderPacketBytes = 80;
inline constexpr std::string_view kHeaderMagic{"Speex   "};
inline constexpr std::size_t kHeaderVersionBytes = 20;
// The version our notes declare in their header, whichever libspeex encodes them: it names the release
// whose bit stream our frames follow, and the notes the service already holds all carry it.
inline constexpr std::string_view kHeaderVersion{"speex-1.2beta3"};
static_assert(kHeaderVersion.size() < kHeaderVersionBytes);

// Our label in the comment packet's vendor field: exactly 27 bytes, since readers of our files may rely on
// the comment packet being 35 bytes long.
inline constexpr std::string_view kEncoderLabel{"Lumesca voice note encoder "};
static_assert(kEncoderLabel.size() == 27);

// The decoder's work buffer: no narrow-band frame comes near it, so a longer packet is damage.
inline constexpr std::size_t kMaxAudioPacketBytes = 200;

// Far above any voice note (an hour of ours is about 3.7 MB): a larger file is not read into memory.
inline constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
// Decoded sound is bounded too, since packets of a byte or two decode to whole frames: an hour at most.
inline constexpr std::size_t kMaxDecodedFrames = 60 * 60 * kSampleRate / kFrameSamples;

}  // namespace lumesca::voicenote
