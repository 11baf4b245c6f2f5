/*
 * Checks the Speex wrapper's open count, its frame sizes and the input it refuses. A codec has to
 * be opened with a quality from 1 to 10 before it encodes, and refusals show as an empty packet or
 * a decoded count of 0, not as an exception.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "media/voicenote/SpeexCodec.h"
#include "platform/av/SpeechLikeSignal.h"

namespace lumesca {
namespace {

TEST(SpeexCodecTest, QualityOutsideOneToTenOpensNothing) {
    for (const int quality : {-1, 0, 11}) {
        SpeexCodec codec;
        codec.open(quality);
        EXPECT_FALSE(codec.isOpen()) << quality;
        EXPECT_EQ(codec.codecOpenedTimes(), 0) << quality;
        // The input is a full frame, so the empty result can only come from the codec being
        // closed.
        EXPECT_TRUE(codec.encode_length(av::speechLikeSignal(160)).empty()) << quality;
    }
}

TEST(SpeexCodecTest, NestedOpensNeedAsManyClosesAndExtraClosesDoNothing) {
    SpeexCodec codec;
    codec.open(4);
    codec.open(8);
    EXPECT_EQ(codec.codecOpenedTimes(), 2);
    codec.close();
    EXPECT_TRUE(codec.isOpen());
    codec.close();
    EXPECT_FALSE(codec.isOpen());
    // One close too many must not take the count below zero, or the open that follows would not
    // open the codec.
    codec.close();
    EXPECT_EQ(codec.codecOpenedTimes(), 0);
    codec.open(4);
    EXPECT_TRUE(codec.isOpen());
}

TEST(SpeexCodecTest, QualityFourFramesAreTwentyBytesAndDecodeToAFrame) {
    SpeexCodec codec;
    codec.open(4);
    EXPECT_EQ(codec.encodeFrameSize(), 160);
    EXPECT_EQ(codec.decodeFrameSize(), 160);
    const auto pcm = av::speechLikeSignal(160 * 10);
    std::vector<std::int16_t> output(160);
    for (std::size_t frame = 0; frame < 10; ++frame) {
        const auto packet = codec.encode_length(std::span(pcm).subspan(frame * 160, 160));
        // 20 bytes for each 20 ms frame is 8000 bits a second.
        ASSERT_EQ(packet.size(), 20u);
        EXPECT_EQ(codec.decode_length_output(packet, output), 160);
    }
    // A frame's worth of input is required.
    EXPECT_TRUE(codec.encode_length(std::span(pcm).first(159)).empty());
}

TEST(SpeexCodecTest, DecodingRefusesPacketsBeyondTheWorkBufferAndShortOutput) {
    SpeexCodec codec;
    codec.open(4);
    std::vector<std::int16_t> output(160);
    EXPECT_EQ(codec.decode_length_output(std::vector<std::uint8_t>(201, 0x5a), output), 0);
    EXPECT_EQ(codec.decode_length_output({}, output), 0);
    const auto packet = codec.encode_length(av::speechLikeSignal(160));
    // One sample short of a frame. The packet itself is good, so the refusal is due to the output
    // size.
    std::vector<std::int16_t> shortOutput(159);
    EXPECT_EQ(codec.decode_length_output(packet, shortOutput), 0);
}

}  // namespace
}  // namespace lumesca
