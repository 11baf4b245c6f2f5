/*
 * Plays voice notes from the sandbox through the shared player and checks which bytes reached the
 * audio output, by which route, and what the delegate was told. A test writes a note, starts it
 * and then advances the manual clock in small steps until an event or some sound appears. One
 * frame is 160 samples, 320 decoded bytes or 20 ms, so 500 frames last ten seconds. The player and
 * the audio objects are shared between tests, so playback is stopped after each one.
 */
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/AccountScope.h"
#include "media/PlayerManager.h"
#include "media/PlayingDelegate.h"
#include "media/voicenote/VoiceNoteReader.h"
#include "platform/av/AudioOutput.h"
#include "platform/av/AudioSession.h"
#include "platform/av/ProximitySensor.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/os/RunLoop.h"
#include "support/AvState.h"
#include "support/OggTestFiles.h"
#include "support/RealTimeWait.h"
#include "support/SandboxFixture.h"
#include "support/VoiceNoteWriting.h"

namespace lumesca {
namespace {

using test::Bytes;

// Keeps the calls in the order they came. Forced stops go into the same list, so comparing it with
// a lone "stopped" also shows that no forced stop was sent and that the end was told once.
class RecordedPlayingDelegate : public PlayingDelegate {
  public:
    void playingStoped() override {
        EXPECT_TRUE(os::isMainThread());
        events.push_back("stopped");
    }
    void forcePriviousPlayerStop() override { events.push_back("forced"); }
    std::vector<std::string> events;  // main thread only
};

// Decodes a note with the reader alone, as the reference for what the player puts out. The handler
// is set before the conversion because the frames arrive through it. A file that can't be read
// gives an empty result.
Bytes playerTestDecoded(const std::filesystem::path& path) {
    VoiceNoteReader reader(path);
    Bytes pcm;
    reader.setPcmHandler([&](std::span<const std::uint8_t> frame) { pcm.insert(pcm.end(), frame.begin(), frame.end()); });
    if (const auto file = reader.readFile()) {
        reader.convertOggToPCMWithData(*file);
    }
    return pcm;
}

class PlayerManagerTest : public test::SandboxClockFixture {
  protected:
    // Stops first and then runs what is pending, so that callbacks from the stop arrive while the
    // fixture still exists. The base class is torn down last.
    void TearDown() override {
        player().stopPlaying();
        runPending();
        test::SandboxClockFixture::TearDown();
    }

    static PlayerManager& player() { return PlayerManager::sharedManager(); }

    std::filesystem::path note(const std::string& name, std::size_t frames) {
        const auto path = home() / name;
        // Not fatal, since the function returns a value: after a failed write the test goes on
        // with a path that may have no file.
        EXPECT_TRUE(test::writeVoiceNote(path, av::speechLikeSignal(frames * 160)));
        return path;
    }

    // Lets time pass on the manual clock in small steps until `done` holds (real time capped).
    static bool playUntil(const std::function<bool()>& done) {
        return test::advanceMainLoopUntil(done, 0.05);
    }

    test::ScopedAvState avState_;
    std::shared_ptr<RecordedPlayingDelegate> first_ = std::make_shared<RecordedPlayingDelegate>();
    std::shared_ptr<RecordedPlayingDelegate> second_ = std::make_shared<RecordedPlayingDelegate>();
};

TEST_F(PlayerManagerTest, PlaysExactlyTheDecodedSoundThroughTheLoudspeakerAndTellsTheEnd) {
    // 213 frames: 68160 bytes, so the last refill is a 160-byte remainder.
    const auto path = note("note", 213);
    player().playAudioWithFileName_delegate(path.string(), first_);
    EXPECT_TRUE(player().isPlaying());
    ASSERT_TRUE(playUntil([&] { return !first_->events.empty(); }));
    EXPECT_EQ(first_->events, (std::vector<std::string>{"stopped"}));
    EXPECT_FALSE(player().isPlaying());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two buffers of 68160 bytes. The
    // total over all routes is checked next, and as it equals the loudspeaker's share, nothing
    // went elsewhere.
    EXPECT_TRUE(av::AudioOutput::shared().bytesPlayed("Speaker") == playerTestDecoded(path));
    EXPECT_EQ(av::AudioOutput::shared().bytesPlayed().size(), 213u * 320u);
    EXPECT_FALSE(av::ProximitySensor::shared().isMonitoringEnabled());
}

TEST_F(PlayerManagerTest, SoundShorterThanOneRefillStillPlays) {
    const auto path = note("short", 3);
    player().playAudioWithFileName_delegate(path.string(), first_);
    ASSERT_TRUE(playUntil([&] { return !first_->events.empty(); }));
    EXPECT_EQ(av::AudioOutput::shared().bytesPlayed().size(), 3u * 320u);
}

TEST_F(PlayerManagerTest, SecondFileStopsTheFirstBeforeItStarts) {
    const auto long1 = note("first", 500);
    const auto short2 = note("second", 20);
    player().playAudioWithFileName_delegate(long1.string(), first_);
    advance(0.5);
    player().playAudioWithFileName_delegate(short2.string(), second_);
    // No time passes between the second call and this check, so the first delegate has to be told
    // within the call, before the new note has ended.
    EXPECT_EQ(first_->events, (std::vector<std::string>{"stopped"}));
    EXPECT_TRUE(second_->events.empty());
    ASSERT_TRUE(playUntil([&] { return !second_->events.empty(); }));
    // Longer than both notes together, 10 s and 0.4 s, so a leftover end of the first one would be
    // reported by now.
    advance(20);
    EXPECT_EQ(first_->events, (std::vector<std::string>{"stopped"}));
    EXPECT_EQ(second_->events, (std::vector<std::string>{"stopped"}));
}

// A parent's voice note still playing when her account ends does not play on for the next person.
TEST_F(PlayerManagerTest, AVoiceNotePlayingWhenTheAccountEndsStopsThere) {
    const auto path = note("note", 500);
    player().playAudioWithFileName_delegate(path.string(), first_);
    // Waits for real sound, so that the account ends during playback and not while the note is
    // still being loaded.
    ASSERT_TRUE(playUntil([] { return !av::AudioOutput::shared().bytesPlayed().empty(); }));

    AccountScope::end();
    EXPECT_FALSE(player().isPlaying());
    EXPECT_EQ(first_->events, (std::vector<std::string>{"stopped"}));
    EXPECT_FALSE(av::ProximitySensor::shared().isMonitoringEnabled());
    // The rest of the ten-second note would have run out in this time and could have reported a
    // second end.
    advance(20);
    EXPECT_EQ(first_->events, (std::vector<std::string>{"stopped"})) << "told once";
}

TEST_F(PlayerManagerTest, HoldingThePhoneToTheEarMovesTheSoundToTheEarpiece) {
    const auto path = note("note", 500);
    player().playAudioWithFileName_delegate(path.string(), first_);
    EXPECT_TRUE(av::ProximitySensor::shared().isMonitoringEnabled());
    advance(1);
    av::ProximitySensor::shared().deliverProximity(true);
    EXPECT_EQ(av::AudioSession::shared().currentRoute().output, "Receiver");
    // Some sound has to reach the earpiece before the phone is moved away again, or the earpiece
    // check below would have nothing to find.
    ASSERT_TRUE(playUntil([] { return !av::AudioOutput::shared().bytesPlayed("Receiver").empty(); }));
    av::ProximitySensor::shared().deliverProximity(false);
    EXPECT_EQ(av::AudioSession::shared().currentRoute().output, "Speaker");
    ASSERT_TRUE(playUntil([&] { return !first_->events.empty(); }));
    auto& output = av::AudioOutput::shared();
    EXPECT_FALSE(output.bytesPlayed("Receiver").empty());
    EXPECT_EQ(output.bytesPlayed().size(), 500u * 320u);
    // The two shares add up to the whole note, so a change of route neither drops nor repeats a
    // buffer.
    EXPECT_EQ(output.bytesPlayed("Speaker").size() + output.bytesPlayed("Receiver").size(), 500u * 320u);
}

TEST_F(PlayerManagerTest, HostileFilesEndPlaybackCleanly) {
    // 300 frames are a page of 205 packets and one of 95. The last page has 1900 bytes of audio,
    // so cutting 100 bytes off the end damages that page alone.
    const auto good = test::readBytes(note("good", 300));
    std::vector<std::pair<std::string, Bytes>> files = {
        {"empty", {}},
        // Cut inside the second audio page: the first (205 frames) plays.
        {"truncated", Bytes(good.begin(), good.end() - 100)},
        {"foreign", Bytes(good.size(), 0x4f)},
        {"oversized", Bytes(5 * 1024 * 1024, 0)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const auto path = home() / name;
        test::writeBytes(path, bytes);
        // A new delegate for each file, so a late event from the one before can't end this wait.
        auto delegate = std::make_shared<RecordedPlayingDelegate>();
        player().playAudioWithFileName_delegate(path.string(), delegate);
        ASSERT_TRUE(playUntil([&] { return !delegate->events.empty(); }));
        EXPECT_EQ(delegate->events, (std::vector<std::string>{"stopped"}));
    }
    auto delegate = std::make_shared<RecordedPlayingDelegate>();
    player().playAudioWithFileName_delegate((home() / "missing").string(), delegate);
    ASSERT_TRUE(playUntil([&] { return !delegate->events.empty(); }));
    // Only the truncated file's first page made any sound.
    EXPECT_EQ(av::AudioOutput::shared().bytesPlayed().size(), 205u * 320u);
}

TEST_F(PlayerManagerTest, OutputThatWillNotStartEndsAtOnce) {
    av::AudioOutput::shared().setStartStatus(av::AudioStatus::DeviceFailure);
    player().playAudioWithFileName_delegate(note("note", 50).string(), first_);
    // Runs pending work without moving the clock, so the end has to be told even though no sound
    // was ever played.
    runPending();
    EXPECT_EQ(first_->events, (std::vector<std::string>{"stopped"}));
    EXPECT_FALSE(player().isPlaying());
}

TEST_F(PlayerManagerTest, NoPathDoesNothingAndAnEmptyPathStopsTheDelegate) {
    const auto path = note("note", 500);
    player().playAudioWithFileName_delegate(path.string(), first_);
    // No path leaves the current note playing, while the empty path below stops it and tells its
    // own delegate. The delegate passed along hears nothing in either case, as nothing was started
    // for it.
    player().playAudioWithFileName_delegate(std::nullopt, second_);
    EXPECT_TRUE(first_->events.empty());
    EXPECT_TRUE(player().isPlaying());
    player().playAudioWithFileName_delegate("", second_);
    EXPECT_EQ(first_->events, (std::vector<std::string>{"stopped"}));
    EXPECT_TRUE(second_->events.empty());
}

}  // namespace
}  // namespace lumesca
