/*
 * Feeds VoiceNoteReader with good, foreign, cut and oversized files and checks how much sound
 * comes out and whether the file is reported as damaged. Most tests hand the bytes straight to
 * convertOggToPCMWithData(), which passes PCM to a handler and returns a summary. The files are
 * put together page by page from real encoded frames, so each case departs from a playable file in
 * a known way. One decoded frame is 320 bytes, which is the unit of the expected sizes.
 */
#include <speex/speex.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/voicenote/SpeexCodec.h"
#include "media/voicenote/VoiceNoteFormat.h"
#include "media/voicenote/VoiceNoteHeader.h"
#include "media/voicenote/VoiceNoteReader.h"
#include "platform/av/SpeechLikeSignal.h"
#include "support/OggTestFiles.h"
#include "support/ScratchDirectory.h"
#include "support/VoiceNoteWriting.h"

namespace lumesca {
namespace {

using test::Bytes;

// Keeps the sound the handler received next to the reader's own account of it, so the two can be
// compared.
struct VoiceNoteReaderTestOutcome {
    Bytes pcm;
    VoiceNoteReader::DecodingSummary summary;
};

VoiceNoteReaderTestOutcome voiceNoteReaderTestDecode(std::span<const std::uint8_t> file) {
    VoiceNoteReaderTestOutcome outcome;
    VoiceNoteReader reader("");
    // The handler may be called many times, so the pieces are joined in order. It refers to
    // outcome, which is declared before the reader and therefore outlives it.
    reader.setPcmHandler([&](std::span<const std::uint8_t> pcm) {
        outcome.pcm.insert(outcome.pcm.end(), pcm.begin(), pcm.end());
    });
    outcome.summary = reader.convertOggToPCMWithData(file);
    return outcome;
}

// 20-byte frames of speech, as our writer makes them.
std::vector<Bytes> voiceNoteReaderTestPackets(std::size_t count) {
    // One encoder codes all the frames, because Speex carries state from frame to frame. The
    // packets therefore belong together and are meant to be decoded in this order.
    SpeexCodec codec;
    codec.open(4);
    const auto pcm = av::speechLikeSignal(count * 160);
    std::vector<Bytes> packets;
    for (std::size_t frame = 0; frame < count; ++frame) {
        packets.push_back(codec.encode_length(std::span(pcm).subspan(frame * 160, 160)));
    }
    return packets;
}

Bytes voiceNoteReaderTestHeader(voicenote::StreamFields fields = {}, std::string_view magic = "Speex   ") {
    auto header = voicenote::makeHeaderPacket("1.2.1", fields);
    // Overwrites only the first bytes of a valid header, so with another magic of eight characters
    // the remaining fields stay correct and the magic alone decides.
    std::copy(magic.begin(), magic.end(), header.begin());
    return Bytes(header.begin(), header.end());
}

class VoiceNoteReaderTest : public ::testing::Test {
  protected:
    test::ScratchDirectory scratch_{"lumesca-reader"};
};

TEST_F(VoiceNoteReaderTest, DecodesEveryFrameWithOneDecoderRunningAcrossPages) {
    const auto path = scratch_ / "note";
    // One frame more than the 205 of a full first page, so the decoder has to carry its state over
    // a page boundary.
    ASSERT_TRUE(test::writeVoiceNote(path, av::speechLikeSignal(206 * 160)));
    const auto file = test::readBytes(path);

    // What one libspeex decoder makes of the packets in order, state carried from page to page.
    Bytes expected;
    // Used for the whole file. A fresh decoder for each page would give different samples at the
    // start of the second page.
    void* decoder = speex_decoder_init(&speex_nb_mode);
    SpeexBits bits;
    speex_bits_init(&bits);
    const auto pages = test::readOggPages(file);
    // Skips the header and comment pages, which hold no sound.
    for (std::size_t index = 2; index < pages.size(); ++index) {
        for (const auto& packet : pages[index].packets) {
            std::int16_t frame[160];
            speex_bits_read_from(&bits, reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()));
            ASSERT_EQ(speex_decode_int(decoder, &bits, frame), 0);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame);
            expected.insert(expected.end(), bytes, bytes + sizeof frame);
        }
    }
    speex_bits_destroy(&bits);
    speex_decoder_destroy(decoder);

    const auto decoded = voiceNoteReaderTestDecode(file);
    EXPECT_FALSE(decoded.summary.damaged);
    EXPECT_EQ(decoded.summary.pcmBytes, 206u * 320u);
    // Compared before the contents, so a missing frame shows as a wrong size.
    ASSERT_EQ(decoded.pcm.size(), expected.size());
    EXPECT_TRUE(decoded.pcm == expected);
}

// One file with the result expected from it: how many frames are played, and whether the summary
// calls the file damaged. Frames ahead of the damage still count.
struct HostileCase {
    std::string name;
    Bytes file;
    std::size_t frames;
    bool damaged;
};

std::vector<HostileCase> voiceNoteReaderTestHostileCases() {
    const auto packets = voiceNoteReaderTestPackets(210);
    const std::vector<Bytes> firstPage(packets.begin(), packets.begin() + 205);
    // The last 5 of the 210 packets; the 205 before them fill a page of their own.
    const std::vector<Bytes> fivePackets(packets.begin() + 205, packets.end());
    const auto comment = voicenote::makeCommentPacket(voicenote::kEncoderLabel);
    // Puts the given header before a good comment and five good packets, so the header alone
    // decides the result. The position 800 is 5 frames of 160 samples.
    const auto fileWith = [&](const Bytes& header) {
        test::OggFileBuilder builder(77);
        builder.page(header).page(comment).page(fivePackets, 800);
        return builder.bytes();
    };

    std::vector<HostileCase> cases;
    cases.push_back({"Empty", {}, 0, false});
    Bytes noise(20000);
    // A fixed start value gives the same noise on each run, and the unsigned arithmetic may wrap
    // freely.
    std::uint32_t state = 1;
    for (auto& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    cases.push_back({"Noise", noise, 0, false});
    // The control for the header cases below: the same file with an unchanged header plays all 5
    // frames.
    cases.push_back({"Intact", fileWith(voiceNoteReaderTestHeader()), 5, false});
    // A stream of another kind is not a damaged one, so here and in the following header cases
    // nothing plays and damaged stays false.
    cases.push_back({"ForeignMagic", fileWith(voiceNoteReaderTestHeader({}, "OpusHead")), 0, false});
    cases.push_back({"WideBand", fileWith(voiceNoteReaderTestHeader({.mode = 1, .sampleRate = 16000})), 0, false});
    cases.push_back({"OtherRate", fileWith(voiceNoteReaderTestHeader({.sampleRate = 16000})), 0, false});
    cases.push_back({"Stereo", fileWith(voiceNoteReaderTestHeader({.channels = 2})), 0, false});
    auto longHeader = voiceNoteReaderTestHeader();
    // One byte beyond the 80 of a Speex header, with the fields unchanged.
    longHeader.push_back(0);
    cases.push_back({"HeaderOf81Bytes", fileWith(longHeader), 0, false});

    {
        // A stream of another kind comes first; ours follows and plays.
        test::OggFileBuilder foreign(5);
        // As long as a real header, so it has to be told apart by its content.
        foreign.page(Bytes(80, 'x'));
        test::OggFileBuilder builder(77);
        builder.raw(foreign.bytes()).page(voiceNoteReaderTestHeader()).page(comment).page(fivePackets, 800);
        cases.push_back({"ForeignPageBeforeHeader", builder.bytes(), 5, false});
    }
    {
        test::OggFileBuilder builder(77);
        // The positions count samples from the start: 205 frames are 32800, and five more make
        // 33600.
        builder.page(voiceNoteReaderTestHeader()).page(comment).page(firstPage, 32800).page(fivePackets, 33600);
        auto truncated = builder.bytes();
        // The last page carries 100 bytes of packets, so losing 30 leaves it incomplete. It is
        // dropped whole and the 205 frames before it play; a cut-off end does not count as damage.
        truncated.resize(truncated.size() - 30);
        cases.push_back({"TruncatedLastPage", truncated, 205, false});
    }
    {
        std::vector<Bytes> withHugePacket(packets.begin(), packets.begin() + 3);
        withHugePacket.push_back(Bytes(300, 0x11));
        // A good packet after the oversized one. It is not played, which shows that decoding stops
        // at the bad packet instead of skipping it.
        withHugePacket.push_back(packets[3]);
        test::OggFileBuilder builder(77);
        builder.page(voiceNoteReaderTestHeader()).page(comment).page(withHugePacket, 800);
        cases.push_back({"PacketBeyondTheWorkBuffer", builder.bytes(), 3, true});
    }
    {
        test::OggFileBuilder foreign(78);
        foreign.page(voiceNoteReaderTestHeader()).page(comment).page(fivePackets, 800);
        test::OggFileBuilder builder(77);
        builder.page(voiceNoteReaderTestHeader()).page(comment).page(fivePackets, 800);
        // The foreign stream's third page: an audio page of another serial number.
        const auto foreignPages = foreign.bytes();
        // Builds the first two foreign pages again just to learn their length, so that cutting
        // this many bytes off the front leaves the audio page alone.
        const auto headerAndComment = test::OggFileBuilder(78).page(voiceNoteReaderTestHeader()).page(comment).bytes();
        builder.raw(std::span(foreignPages).subspan(headerAndComment.size()));
        cases.push_back({"PageOfAForeignSerial", builder.bytes(), 5, true});
    }
    // Zeros hold no Ogg page and, like the noise, would not count as damaged. The flag therefore
    // comes from the size, one byte over the cap.
    cases.push_back({"LargerThanTheCap", Bytes(voicenote::kMaxFileBytes + 1, 0), 0, true});
    return cases;
}

class VoiceNoteReaderHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(VoiceNoteReaderHostileTest, DecodesWhatIsSoundAndStopsCleanly) {
    const auto& hostile = GetParam();
    const auto decoded = voiceNoteReaderTestDecode(hostile.file);
    // What the handler received and what the summary states must both match the expected frames.
    EXPECT_EQ(decoded.pcm.size(), hostile.frames * 320);
    EXPECT_EQ(decoded.summary.pcmBytes, hostile.frames * 320);
    EXPECT_EQ(decoded.summary.damaged, hostile.damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, VoiceNoteReaderHostileTest, ::testing::ValuesIn(voiceNoteReaderTestHostileCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(VoiceNoteReaderTest, ReadsFilesUpToTheCapOnly) {
    const auto missing = scratch_ / "missing";
    EXPECT_FALSE(VoiceNoteReader(missing).readFile().has_value());

    const auto atCap = scratch_ / "at-cap";
    test::writeBytes(atCap, {});
    // Grows the empty file to exactly the cap, the largest size that is still read.
    std::filesystem::resize_file(atCap, voicenote::kMaxFileBytes);
    const auto read = VoiceNoteReader(atCap).readFile();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), voicenote::kMaxFileBytes);

    std::filesystem::resize_file(atCap, voicenote::kMaxFileBytes + 1);
    EXPECT_FALSE(VoiceNoteReader(atCap).readFile().has_value());
}

TEST_F(VoiceNoteReaderTest, StoppedReaderDecodesNothing) {
    const auto path = scratch_ / "note";
    ASSERT_TRUE(test::writeVoiceNote(path, av::speechLikeSignal(10 * 160)));
    VoiceNoteReader reader(path);
    std::size_t frames = 0;
    reader.setPcmHandler([&](std::span<const std::uint8_t>) { ++frames; });
    // Stopping comes before the file is even read. readFile() still succeeds afterwards and does
    // not undo the stop, so the conversion delivers nothing.
    reader.stop();
    const auto file = reader.readFile();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(reader.convertOggToPCMWithData(*file).pcmBytes, 0u);
    EXPECT_EQ(frames, 0u);
}

}  // namespace
}  // namespace lumesca
