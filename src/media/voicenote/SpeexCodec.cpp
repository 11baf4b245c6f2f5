/*
 * Wraps a libspeex narrow-band encoder and decoder pair behind a counted open and close. Both are
 * built together on the first open, and the frame sizes read back from them then bound each encode
 * and decode call. Calls made while closed give an empty result.
 */
#include "media/voicenote/SpeexCodec.h"

#include <speex/speex.h>

#include "media/voicenote/VoiceNoteFormat.h"

namespace lumesca {

SpeexCodec::~SpeexCodec() {
    close();
}

void SpeexCodec::open(int quality) {
    // A refused open is not counted and so needs no matching close.
    if (quality < 1 || quality > 10) {
        return;
    }
    // A nested open only raises the count; its quality does not replace the first one.
    if (codecOpenedTimes_++ > 0) {
        return;
    }
    speex_bits_init(&encodeSpeexBits_);
    speex_bits_init(&decodeSpeexBits_);
    encodeState_ = speex_encoder_init(&speex_nb_mode);
    decodeState_ = speex_decoder_init(&speex_nb_mode);
    speex_encoder_ctl(encodeState_, SPEEX_SET_QUALITY, &quality);
    speex_encoder_ctl(encodeState_, SPEEX_GET_FRAME_SIZE, &encodeFrameSize_);
    speex_decoder_ctl(decodeState_, SPEEX_GET_FRAME_SIZE, &decodeFrameSize_);
}

void SpeexCodec::close() {
    if (codecOpenedTimes_ <= 0) {
        return;
    }
    if (--codecOpenedTimes_ > 0) {
        return;
    }
    speex_bits_destroy(&encodeSpeexBits_);
    speex_bits_destroy(&decodeSpeexBits_);
    speex_encoder_destroy(encodeState_);
    speex_decoder_destroy(decodeState_);
    // isOpen tests this pointer, so clearing it is what makes later calls refuse.
    encodeState_ = nullptr;
    decodeState_ = nullptr;
}

std::vector<std::uint8_t> SpeexCodec::encode_length(std::span<const std::int16_t> samples) {
    if (!isOpen() || samples.size() < static_cast<std::size_t>(encodeFrameSize_)) {
        return {};
    }
    // Without the reset the packet would also carry the bits of earlier frames. Samples beyond one
    // frame are ignored.
    speex_bits_reset(&encodeSpeexBits_);
    // libspeex takes the frame as non-const but only reads it.
    speex_encode_int(encodeState_, const_cast<spx_int16_t*>(samples.data()), &encodeSpeexBits_);
    // The bit count is rounded up to whole bytes: at quality 4 a frame takes 160 bits, so 20
    // bytes.
    std::vector<std::uint8_t> packet(static_cast<std::size_t>(speex_bits_nbytes(&encodeSpeexBits_)));
    const int written = speex_bits_write(&encodeSpeexBits_, reinterpret_cast<char*>(packet.data()),
                                         static_cast<int>(packet.size()));
    packet.resize(static_cast<std::size_t>(written));
    return packet;
}

int SpeexCodec::decode_length_output(std::span<const std::uint8_t> packet, std::span<std::int16_t> output) {
    if (!isOpen() || packet.empty() || packet.size() > voicenote::kMaxAudioPacketBytes ||
        output.size() < static_cast<std::size_t>(decodeFrameSize_)) {
        return 0;
    }
    speex_bits_read_from(&decodeSpeexBits_, reinterpret_cast<const char*>(packet.data()),
                         static_cast<int>(packet.size()));
    // 0 is a decoded frame; -1 an end-of-stream mark and -2 a corrupt packet leave `output` undefined.
    if (speex_decode_int(decodeState_, &decodeSpeexBits_, output.data()) != 0) {
        return 0;
    }
    return decodeFrameSize_;
}

}  // namespace lumesca
