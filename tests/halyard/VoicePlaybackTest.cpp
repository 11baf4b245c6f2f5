/*
 * Checks the path from a voice file to the loudspeaker: the reader that decodes Ogg Opus to 48 kHz
 * samples, then the player that queues those samples in buffers of 16384 bytes. Reader tests fill
 * their buffers with a marker value first, so samples left untouched can be seen. Player tests
 * move the clock and then compare the bytes that reached the output with the notifications posted
 * on the way.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "VoiceFixture.h"
#include "halyard/OggOpusReader.h"
#include "halyard/OstraVoiceNotifications.h"
#include "halyard/VYAQPlayer.h"
#include "platform/av/AudioOutput.h"
#include "platform/os/NotificationCenter.h"
#include "support/OggTestFiles.h"

namespace lumesca {
namespace {

using halyard::OggOpusReader;
using halyard::VYAQPlayer;

// Only a view: the vector must outlive it and must not be resized meanwhile.
std::span<std::uint8_t> asBytes(std::vector<std::int16_t>& samples) {
    return {reinterpret_cast<std::uint8_t*>(samples.data()), samples.size() * 2};
}

// Our file rebuilt page by page with the audio packets' granule positions replaced by `granule(n)`.
test::Bytes rebuiltWithGranules(const std::filesystem::path& path, const std::function<std::int64_t(std::size_t)>& granule) {
    const auto pages = test::readOggPages(test::readBytes(path));
    test::OggFileBuilder builder(77);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // The first two pages are the headers and keep position 0, so the third page is audio
        // packet 1. Only the first packet of a page is copied, which suits files with one packet
        // per page.
        builder.page(pages[index].packets[0], index < 2 ? 0 : granule(index - 1));
    }
    return builder.bytes();
}

class OggOpusReaderTest : public test::VoiceFixture {};

TEST_F(OggOpusReaderTest, ReadsOurFileToItsLengthThenSilence) {
    // One second at 16 kHz is 48000 samples at 48 kHz: the end position minus the pre-skip.
    const auto path = writeVoiceFile("second.opus", 16000);
    OggOpusReader reader;
    ASSERT_EQ(reader.open(path), 1);
    EXPECT_EQ(reader.total(), 48000);
    // 2000 samples more than the file holds, so the end of the sound and the silence after it fall
    // into one read.
    std::vector<std::int16_t> pcm(50000, 0x5555);
    reader.read(asBytes(pcm));
    EXPECT_TRUE(reader.isFinished());
    // A sample above 1000 shows that real sound was decoded, not zeros.
    EXPECT_TRUE(std::any_of(pcm.begin(), pcm.begin() + 48000, [](std::int16_t s) { return std::abs(s) > 1000; }));
    EXPECT_TRUE(std::all_of(pcm.begin() + 48000, pcm.end(), [](std::int16_t s) { return s == 0; }));

    std::vector<std::int16_t> after(100, 0x5555);
    reader.read(asBytes(after));
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::int16_t s) { return s == 0; }))
        << "a finished reader hands out silence, never what the buffer held";
}

TEST_F(OggOpusReaderTest, DecodingErrorEndsTheReadingWithSilenceNotStaleSound) {
    const auto path = writeVoiceFile("damaged.opus", 16000);
    auto bytes = test::readBytes(path);
    // A flipped byte in the middle breaks a page's checksum: the stream has a hole there.
    bytes[bytes.size() / 2] ^= 0xff;
    test::writeBytes(path, bytes);
    OggOpusReader reader;
    // The damage lies past the headers, so the file still opens and only reading meets it.
    ASSERT_EQ(reader.open(path), 1);
    // The buffer is exactly as long as the stated length, so whatever the hole cost must be filled
    // with zeros.
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(reader.total()), 0x5555);
    reader.read(asBytes(pcm));
    EXPECT_TRUE(reader.isFinished());
    EXPECT_EQ(std::count(pcm.begin(), pcm.end(), std::int16_t{0x5555}), 0);
    EXPECT_EQ(pcm.back(), 0);
}

TEST_F(OggOpusReaderTest, StrangersFilesAreBoundedOrRefused) {
    const auto path = writeVoiceFile("voice.opus", 3200);
    // Four audio pages, the last claiming an end position of a day: held to the longest length a voice message may have.
    const auto hugePath = documents() / "huge.opus";
    // Positions run 2880, 5760, 8640, and then 48000 * 86400 = 4147200000 for the fourth packet.
    test::writeBytes(hugePath, rebuiltWithGranules(path, [](std::size_t n) {
                         return n == 4 ? std::int64_t{48000} * 86400 : static_cast<std::int64_t>(2880 * n);
                     }));
    OggOpusReader reader;
    ASSERT_EQ(reader.open(hugePath), 1);
    EXPECT_EQ(reader.total(), OggOpusReader::kMostSamples);

    const auto notOpus = documents() / "note.txt";
    test::writeBytes(notOpus, std::vector<std::uint8_t>(5000, 'x'));
    // Two recordings one after the other: a chain of streams, which no client sends as one message.
    auto chainedBytes = test::readBytes(path);
    const auto second = test::readBytes(writeVoiceFile("second.opus", 1600));
    chainedBytes.insert(chainedBytes.end(), second.begin(), second.end());
    const auto chained = documents() / "chained.opus";
    test::writeBytes(chained, chainedBytes);
    // The same reader had the huge file open before. A refused open must leave it closed, not
    // still on the earlier file.
    for (const auto& refused : {notOpus, documents() / "missing.opus", chained}) {
        EXPECT_EQ(reader.open(refused), 0) << refused;
        EXPECT_FALSE(reader.isOpen());
        std::vector<std::int16_t> pcm(10, 0x5555);
        // Reading with no file open still overwrites the buffer, with zeros.
        reader.read(asBytes(pcm));
        EXPECT_EQ(pcm, std::vector<std::int16_t>(10, 0));
        EXPECT_EQ(reader.seek(-48000), 0);
    }
}

TEST_F(OggOpusReaderTest, SeekMovesRelativelyWithinTheStream) {
    const auto path = writeVoiceFile("voice.opus", 32000);
    OggOpusReader reader;
    ASSERT_EQ(reader.open(path), 1);
    std::vector<std::int16_t> pcm(24000);
    reader.read(asBytes(pcm));
    // The offset counts 48 kHz samples from the current position: 24000 - 48000 is negative and is
    // held to 0, so the next read must repeat the first.
    ASSERT_EQ(reader.seek(-48000), 1) << "before the start: from the start";
    std::vector<std::int16_t> again(24000);
    reader.read(asBytes(again));
    // The decoder restarts from its pre-roll, so the sound matches within a little rounding.
    for (std::size_t index = 0; index < pcm.size(); ++index) {
        ASSERT_NEAR(again[index], pcm[index], 64) << index;
    }
    ASSERT_EQ(reader.seek(1'000'000), 1) << "past the end: the last sample";
    std::vector<std::int16_t> last(4);
    reader.read(asBytes(last));
    EXPECT_TRUE(reader.isFinished());
}

class VYAQPlayerTest : public test::VoiceFixture {
  protected:
    void SetUp() override {
        VoiceFixture::SetUp();
        // The progress travels as a float, and any_cast throws on any other type.
        progress_ = os::NotificationCenter::defaultCenter().observe(
            halyard::OstraNotifyPlaybackProgross,
            [this](const os::Notification& note) { progressions_.push_back(std::any_cast<float>(note.object)); });
        stopped_ = os::NotificationCenter::defaultCenter().observe(
            halyard::kPlaybackQueueStoppedNotification, [this](const os::Notification&) { ++stops_; });
    }

    std::vector<float> progressions_;
    int stops_ = 0;
    // The tokens are declared after the vector and the counter their callbacks write to, so they
    // are destroyed before them.
    os::ObserverToken progress_;
    os::ObserverToken stopped_;
};

TEST_F(VYAQPlayerTest, OneSecondPlaysInFiveFullBuffersAndAShortOne) {
    const auto path = writeVoiceFile("second.opus", 16000);
    VYAQPlayer player;
    player.start(path);
    ASSERT_TRUE(player.isRunning());
    // A second start while playing changes nothing: the checks below still find one stop and the
    // sound played once.
    player.start(path);
    advance(3.0);

    // Five buffers of 16384 bytes were queued with progress, then the last 14080 bytes before the stop.
    const std::vector<float> expected{16384.0f / 96000, 32768.0f / 96000, 49152.0f / 96000, 65536.0f / 96000,
                                      81920.0f / 96000};
    ASSERT_EQ(progressions_.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_FLOAT_EQ(progressions_[index], expected[index]);
    }
    EXPECT_EQ(stops_, 1);
    auto decoded = test::decodeVoiceFile(path);
    // Byte for byte what the reader decodes, so nothing is lost, repeated or padded at the short
    // last buffer.
    EXPECT_EQ(av::AudioOutput::shared().bytesPlayed(), std::vector<std::uint8_t>(asBytes(decoded).begin(), asBytes(decoded).end()));

    EXPECT_TRUE(player.isRunning()) << "the engine stops it when it hears of the end";
    player.stop();
    EXPECT_FALSE(player.isRunning());
}

TEST_F(VYAQPlayerTest, AFileShorterThanThreeBuffersEndsWhilePriming) {
    // Three buffers hold 49152 bytes. 8000 samples give 48000 bytes and run out in the third
    // buffer; 1000 give 6000 and run out in the first.
    for (const std::size_t samples : {std::size_t{8000}, std::size_t{1000}}) {
        SCOPED_TRACE(samples);
        av::AudioOutput::shared().reset();
        // The observer lives across both cases, so the count starts again by hand.
        stops_ = 0;
        const auto path = writeVoiceFile("short.opus", samples);
        VYAQPlayer player;
        player.start(path);
        ASSERT_TRUE(player.isRunning());
        advance(2.0);
        EXPECT_EQ(stops_, 1);
        // Each 16 kHz sample becomes three at 48 kHz, of two bytes each.
        EXPECT_EQ(av::AudioOutput::shared().bytesPlayed().size(), samples * 3 * 2);
    }
}

TEST_F(VYAQPlayerTest, RewindStepsBackASecondBehindWhatIsQueued) {
    const auto path = writeVoiceFile("second.opus", 16000);
    VYAQPlayer player;
    player.start(path);
    // A buffer lasts 8192 / 48000, about 0.17 s, so none has finished yet. The reader is already
    // three buffers or about 0.51 s ahead, and a second back from there is held to the start.
    advance(0.1);
    player.rewind();
    advance(3.0);
    // The three primed buffers still play, then the whole file again from its start.
    EXPECT_EQ(av::AudioOutput::shared().bytesPlayed().size(), 3u * 16384 + 96000);
    EXPECT_EQ(stops_, 1);
}

TEST_F(VYAQPlayerTest, StopEndsTheSoundAtOnceAndAFileThatWillNotOpenPlaysNothing) {
    const auto path = writeVoiceFile("second.opus", 16000);
    VYAQPlayer player;
    player.start(path);
    advance(0.2);
    player.stop();
    EXPECT_FALSE(player.isRunning());
    advance(3.0);
    // 0.2 s of sound is 19200 bytes, below the limit of 32000. Had the queue gone on after the
    // stop, the later 3 s would have passed it.
    EXPECT_LT(av::AudioOutput::shared().bytesPlayed().size(), 96000u / 3);

    player.start(documents() / "missing.opus");
    EXPECT_FALSE(player.isRunning());
    // Here the file is good but the output device refuses to start, and the player must not report
    // that it runs.
    av::AudioOutput::shared().setStartStatus(av::AudioStatus::DeviceFailure);
    player.start(path);
    EXPECT_FALSE(player.isRunning());
}

}  // namespace
}  // namespace lumesca
