#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opus.h>

#include "VoiceFixture.h"
#include "halyard/OggOpusWriter.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/os/PartFiles.h"
#include "support/OggTestFiles.h"
#include "support/ScratchDirectory.h"

namespace lumesca {
namespace {

using halyard::OggOpusWriter;

std::uint32_t littleEndian(const test::Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int index = 0; index < count; ++index) {
        value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(index)]) << (8 * index);
    }
    return value;
}

class OggOpusWriterTest : public ::testing::Test {
  protected:
    // Writes `samples` of 16 kHz speech in frames of up to 960 samples, as the recorder hands them over.
    std::vector<test::OggPageInfo> writeSpeech(std::size_t samples) {
        const auto pcm = av::speechLikeSignal(samples, 16000);
        OggOpusWriter writer;
        EXPECT_EQ(writer.open(path_), 1);
        for (std::size_t at = 0; at < pcm.size(); at += OggOpusWriter::kFrameSamples) {
            const std::size_t count = std::min<std::size_t>(OggOpusWriter::kFrameSamples, pcm.size() - at);
            EXPECT_EQ(writer.writeFrame({reinterpret_cast<const std::uint8_t*>(pcm.data() + at), count * 2}), 1);
        }
        writer.close();
        std::size_t trailing = 0;
        auto pages = test::readOggPages(test::readBytes(path_), &trailing);
        EXPECT_EQ(trailing, 0u);
        return pages;
    }

    test::ScratchDirectory scratch_{"lumesca-ogg-opus-writer"};
    std::filesystem::path path_ = scratch_ / "voice.opus";
};

TEST_F(OggOpusWriterTest, HeaderPagesCarryTheStreamDescriptionAndThePaddedVendor) {
    const auto pages = writeSpeech(960 * 3);
    ASSERT_EQ(pages.size(), 5u);
    ASSERT_EQ(pages[0].packets.size(), 1u);
    const auto& head = pages[0].packets[0];
    ASSERT_EQ(head.size(), 19u);
    EXPECT_EQ(std::string(head.begin(), head.begin() + 8), "OpusHead");
    EXPECT_EQ(head[8], 1);
    EXPECT_EQ(head[9], 1);
    // Three times the encoder's look-ahead: 312 with the reference library at 16 kHz.
    std::int32_t lookAhead = 0;
    int error = 0;
    auto* encoder = opus_encoder_create(16000, 1, OPUS_APPLICATION_AUDIO, &error);
    opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookAhead));
    opus_encoder_destroy(encoder);
    EXPECT_EQ(littleEndian(head, 10, 2), static_cast<std::uint32_t>(3 * lookAhead));
    EXPECT_EQ(littleEndian(head, 12, 4), 16000u);
    EXPECT_EQ(littleEndian(head, 16, 2), 0u);
    EXPECT_EQ(head[18], 0);
    EXPECT_TRUE(pages[0].beginningOfStream);
    EXPECT_EQ(pages[0].granule, 0);

    ASSERT_EQ(pages[1].packets.size(), 1u);
    const auto& tags = pages[1].packets[0];
    const std::string vendor = opus_get_version_string();
    EXPECT_EQ(std::string(tags.begin(), tags.begin() + 8), "OpusTags");
    EXPECT_EQ(littleEndian(tags, 8, 4), vendor.size());
    EXPECT_EQ(std::string(tags.begin() + 12, tags.begin() + 12 + static_cast<std::ptrdiff_t>(vendor.size())), vendor);
    EXPECT_EQ(littleEndian(tags, 12 + vendor.size(), 4), 0u);
    EXPECT_EQ(tags.size(), ((16 + vendor.size() + 512 + 255) / 255) * 255 - 1);
    EXPECT_EQ(pages[1].granule, 0);
}

TEST_F(OggOpusWriterTest, EveryAudioPacketHasAPageOfItsOwnAtItsGranule) {
    // Audio that ends on a frame boundary has no end-of-stream page.
    const auto pages = writeSpeech(960 * 20);
    ASSERT_EQ(pages.size(), 22u);
    for (std::size_t index = 2; index < pages.size(); ++index) {
        SCOPED_TRACE(index);
        ASSERT_EQ(pages[index].packets.size(), 1u);
        EXPECT_EQ(pages[index].granule, static_cast<std::int64_t>(2880 * (index - 1)));
        EXPECT_LE(pages[index].packets[0].size(), 383u);
        EXPECT_FALSE(pages[index].endOfStream);
    }
}

TEST_F(OggOpusWriterTest, ShortLastFrameEndsTheStreamAtTheEndOfTheRealAudio) {
    struct Case {
        std::size_t samples;
        std::size_t audioPages;
        std::int64_t lastGranule;
    };
    // Nine capture buffers: 15 frames and 9 samples. A last frame of more than 856 real samples would claim
    // audio past the end of its packet; it ends at the packet's end instead.
    const Case cases[] = {
        {14409, 16, 3 * 14409 + 312},
        {960 * 15 + 856, 16, 2880 * 16},
        {960 * 15 + 900, 16, 2880 * 16},
        {1, 1, 3 + 312},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.samples);
        const auto pages = writeSpeech(testCase.samples);
        ASSERT_EQ(pages.size(), testCase.audioPages + 2);
        EXPECT_TRUE(pages.back().endOfStream);
        EXPECT_EQ(pages.back().granule, testCase.lastGranule);
        EXPECT_EQ(pages[pages.size() - 2].endOfStream, false);
    }
}

TEST_F(OggOpusWriterTest, RefusesWhatWouldBreakTheFile) {
    OggOpusWriter writer;
    const std::vector<std::uint8_t> frame(OggOpusWriter::kFrameBytes, 0);
    EXPECT_EQ(writer.writeFrame(frame), 0) << "no file open";
    EXPECT_EQ(writer.open(scratch_ / "missing" / "voice.opus"), 0);
    EXPECT_FALSE(writer.isOpen());

    ASSERT_EQ(writer.open(path_), 1);
    EXPECT_EQ(writer.writeFrame(std::span(frame).first(100)), 1);
    EXPECT_EQ(writer.writeFrame(frame), 0) << "nothing may follow the end-of-stream packet";
    writer.close();
    const auto pages = test::readOggPages(test::readBytes(path_));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages.back().endOfStream);

    // Reopening starts a fresh stream with fresh counters.
    ASSERT_EQ(writer.open(path_), 1);
    EXPECT_EQ(writer.writeFrame(frame), 1);
    writer.close();
    const auto again = test::readOggPages(test::readBytes(path_));
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again.back().granule, 2880);
}

TEST_F(OggOpusWriterTest, AShortWriteFailsTheFrame) {
    // A full disk: the device accepts the open and refuses every byte.
    const auto full = scratch_ / "full.opus";
    std::filesystem::create_symlink("/dev/full", os::partFileFor(full));
    OggOpusWriter writer;
    writer.open(full);
    const std::vector<std::uint8_t> frame(OggOpusWriter::kFrameBytes, 0);
    EXPECT_EQ(writer.writeFrame(frame), 0);
    writer.discard();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(full)));
}

// A process killed while it records leaves no torn voice file under the name a message may point to: the
// pages go beside the name, which the file takes whole at the end; a dropped recording leaves the name as it
// was, such as the empty file that claims it.
TEST_F(OggOpusWriterTest, TheFileTakesItsNameOnlyWhenItIsOver) {
    const std::vector<std::uint8_t> frame(OggOpusWriter::kFrameBytes, 0);
    const auto part = os::partFileFor(path_);
    {
        std::ofstream claim(path_);
    }
    OggOpusWriter writer;
    ASSERT_EQ(writer.open(path_), 1);
    ASSERT_EQ(writer.writeFrame(frame), 1);
    EXPECT_EQ(std::filesystem::file_size(path_), 0u) << "the claim stays as it is while pages are written";
    EXPECT_TRUE(std::filesystem::exists(part));
    EXPECT_TRUE(writer.close());
    EXPECT_FALSE(std::filesystem::exists(part));
    EXPECT_EQ(test::readOggPages(test::readBytes(path_)).size(), 3u);

    const auto dropped = scratch_ / "dropped.opus";
    {
        std::ofstream claim(dropped);
    }
    ASSERT_EQ(writer.open(dropped), 1);
    ASSERT_EQ(writer.writeFrame(frame), 1);
    writer.discard();
    EXPECT_FALSE(std::filesystem::exists(os::partFileFor(dropped)));
    EXPECT_EQ(std::filesystem::file_size(dropped), 0u);
    EXPECT_FALSE(writer.close()) << "nothing is open after a discard";
}

}  // namespace
}  // namespace lumesca
