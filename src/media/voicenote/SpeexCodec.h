#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <speex/speex_bits.h>

namespace lumesca {

// libspeex narrow band, one frame of 160 samples at a time, for the voice-note writer and reader. Opens
// nest: only the first open builds the encoder and decoder, and only the close that balances it frees them.
// One codec serves one thread at a time.
class SpeexCodec {
  public:
    SpeexCodec() = default;
    SpeexCodec(const SpeexCodec&) = delete;
    SpeexCodec& operator=(const SpeexCodec&) = delete;
    // Releasing a codec closes it once more.
    ~SpeexCodec();

    // Quality outside 1..10 is ignored. No other encoder setting is made: the bit rate stays constant.
    void open(int quality);
    void close();
    bool isOpen() const { return encodeState_ != nullptr; }
    int codecOpenedTimes() const { return codecOpenedTimes_; }
    int encodeFrameSize() const { return encodeFrameSize_; }
    int decodeFrameSize() const { return decodeFrameSize_; }

    // One frame of `encodeFrameSize` samples in, its packet out; empty unless open or when `samples` is
    // shorter than a frame.
    std::vector<std::uint8_t> encode_length(std::span<const std::int16_t> samples);
    // One packet in, one frame of `decodeFrameSize` samples written to `output`; returns the samples written,
    // 0 unless open, when the packet is longer than the work buffer or empty, when `output` is shorter than a
    // frame, or when libspeex finds the packet corrupt.
    int decode_length_output(std::span<const std::uint8_t> packet, std::span<std::int16_t> output);

  private:
    int codecOpenedTimes_ = 0;
    int encodeFrameSize_ = 0;
    int decodeFrameSize_ = 0;
    SpeexBits encodeSpeexBits_{};
    SpeexBits decodeSpeexBits_{};
    void* encodeState_ = nullptr;
    void* decodeState_ = nullptr;
};

}  // namespace lumesca
