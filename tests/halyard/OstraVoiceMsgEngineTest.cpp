/*
 * Drives the shared voice engine through recording, playback, output switching, idle teardown and
 * session interruptions, with a fed microphone and a clock the tests move. A test calls the
 * engine, moves time with advance, lets the main loop deliver with runPending, and then compares
 * the recorded callbacks and notifications with the state of the session, sensor and output.
 * Reaching the engine through Instance has effects of its own: it sets a torn-down engine up again
 * and restarts the idle count. Tests that look at a torn-down engine therefore keep a reference or
 * ask the notification center instead.
 */
#include <any>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "VoiceFixture.h"
#include "halyard/OstraVoiceMsgEngine.h"
#include "halyard/OstraVoiceNotifications.h"
#include "platform/av/AudioOutput.h"
#include "platform/av/AudioSession.h"
#include "platform/av/ProximitySensor.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Application.h"

namespace lumesca {
namespace {

using halyard::OstraVoiceMsgEngine;

// Collects what the engine reports along two paths: the blocks given to play fill statuses_ and
// progress_, and the notification observers fill posted_.
class OstraVoiceMsgEngineTest : public test::VoiceFixture {
  protected:
    void SetUp() override {
        VoiceFixture::SetUp();
        // Twenty seconds at 16 kHz, longer than the recordings made here, so the microphone does
        // not run dry in the middle of one.
        speakIntoMicrophone(16000 * 20);
        for (const char* name : {halyard::OstraNotifyVoiceStatus, halyard::OstraNotifyRouteChange,
                                 halyard::OstraNotifyInterruption, halyard::OstraNotifyStopAllPlay}) {
            observers_.push_back(os::NotificationCenter::defaultCenter().observe(
                name, [this](const os::Notification& note) {
                    // The pointer form of any_cast gives null for another type instead of
                    // throwing, so a notification without a JSON object is still recorded, with a
                    // null value, and can be counted.
                    const auto* object = std::any_cast<nlohmann::json>(&note.object);
                    posted_.push_back({note.name, object ? *object : nlohmann::json()});
                }));
        }
    }

    OstraVoiceMsgEngine& engine() { return OstraVoiceMsgEngine::Instance(); }

    // Plays a file of `samples` 16 kHz samples under `tag`, recording the status block's calls.
    bool play(const std::string& name, std::uint64_t tag, std::size_t samples = 16000 * 3) {
        writeVoiceFile(name, samples);
        // Returns what the engine returns: true when playback started, false when the call stopped
        // the tag already playing. The tag is captured by value, so a late stop is still booked
        // under the tag it belongs to after another has taken over.
        return engine().StartPlay_Tag_progressBlock_StatusBlock(
            name, tag, [this](float progress) { progress_.push_back({progress, os::isMainThread()}); },
            [this, tag](bool playing) { statuses_.push_back({tag, playing}); });
    }

    // Keeps the order of posting, so tests can index into the result.
    std::vector<nlohmann::json> postedOf(const std::string& name) const {
        std::vector<nlohmann::json> objects;
        for (const auto& [posted, object] : posted_) {
            if (posted == name) {
                objects.push_back(object);
            }
        }
        return objects;
    }

    std::vector<std::pair<std::string, nlohmann::json>> posted_;
    std::vector<std::pair<std::uint64_t, bool>> statuses_;
    // The flag tells whether the call came on the main thread.
    std::vector<std::pair<float, bool>> progress_;
    // Declared after the records the callbacks write to, so the tokens are destroyed before them.
    std::vector<os::ObserverToken> observers_;
};

TEST_F(OstraVoiceMsgEngineTest, SetUpPreparesTheSessionForPlayAndRecord) {
    EXPECT_TRUE(engine().isOk());
    const auto& session = av::AudioSession::shared();
    EXPECT_EQ(session.category(), av::AudioCategory::PlayAndRecord);
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.currentRoute().output, av::kPortReceiver) << "the loudspeaker mode is not on yet";
    EXPECT_TRUE(std::filesystem::is_directory(OstraVoiceMsgEngine::documentPath() / "upload"));
    // The code is read from its lowest byte up: 0x63, 0x6d, 0x64, 0x21 give c, m, d and the
    // exclamation mark.
    EXPECT_EQ(OstraVoiceMsgEngine::printOSStatus(0x21646d63), "cmd!");
}

TEST_F(OstraVoiceMsgEngineTest, RecordingReturnsItsFileWithWholeSecondsAndLevelsOnTheMainLoop) {
    std::vector<std::pair<int, bool>> levels;
    ASSERT_TRUE(engine().StartRecording([&](std::int32_t level) { levels.push_back({level, os::isMainThread()}); }));
    EXPECT_FALSE(engine().StartRecording({})) << "one recording at a time";
    // A copy, since stopping clears the engine's own name and the result is compared with this
    // one.
    const auto name = engine().recordTmpFile();
    ASSERT_TRUE(name.has_value());
    // The optional minus is needed because the number after the time can be negative, as in
    // "-128.opus".
    EXPECT_TRUE(std::regex_match(*name, std::regex(R"(upload/\d+-?\d+\.opus)"))) << *name;

    advance(0.5);
    // The capture thread meters as the clock passes each buffer; the levels reach the main loop.
    ASSERT_TRUE(os::RunLoop::main().runUntil([&] { return !levels.empty(); }, 60.0));
    advance(0.4);
    // Starts at -1 so that a written zero can be told from a value left alone. The two advances
    // make 0.9 s, which is cut down to 0, not rounded up to 1.
    std::int32_t duration = -1;
    const auto finished = engine().StopRecording_Duration(false, &duration);
    ASSERT_EQ(finished, name);
    EXPECT_EQ(duration, 0) << "0.9 s is no whole second";
    EXPECT_TRUE(std::filesystem::exists(OstraVoiceMsgEngine::documentPath() / *finished));
    EXPECT_FALSE(engine().recordTmpFile().has_value());

    for (const auto& [level, onMain] : levels) {
        EXPECT_TRUE(onMain);
        EXPECT_GE(level, 0);
        EXPECT_LE(level, 9);
    }
    // Levels still on their way when the recording stopped are not delivered.
    const auto heard = levels.size();
    // Another second on the clock gives late levels a chance to arrive; the count must not move.
    advance(1.0);
    EXPECT_EQ(levels.size(), heard);

    duration = -1;
    EXPECT_FALSE(engine().StopRecording_Duration(false, &duration).has_value());
    EXPECT_EQ(duration, -1) << "nothing recorded: the duration is left alone";

    ASSERT_TRUE(engine().StartRecording({}));
    const auto cancelled = *engine().recordTmpFile();
    advance(2.0);
    // With the cancel flag set, no name comes back and the file is deleted, so the path had to be
    // copied beforehand.
    EXPECT_FALSE(engine().StopRecording_Duration(true).has_value());
    EXPECT_FALSE(std::filesystem::exists(OstraVoiceMsgEngine::documentPath() / cancelled));
}

TEST_F(OstraVoiceMsgEngineTest, PlayingAnotherTagSwitchesAndTheSameTagStops) {
    ASSERT_TRUE(play("upload/a.opus", 11));
    EXPECT_EQ(engine().tag(), 11u);
    EXPECT_EQ(engine().playingFile(), "upload/a.opus");
    // Starting does not touch the idle timer at once; that happens on a later tick of the clock.
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled() == false);
    EXPECT_TRUE(av::ProximitySensor::shared().isMonitoringEnabled()) << "the screen blanks at the ear";

    ASSERT_TRUE(play("upload/b.opus", 22));
    // The old tag hears its stop before the new one hears its start, all within the call and
    // without the main loop running.
    EXPECT_EQ(statuses_, (std::vector<std::pair<std::uint64_t, bool>>{{11, true}, {11, false}, {22, true}}));
    EXPECT_FALSE(play("upload/b.opus", 22)) << "the tag that plays: a stop";
    EXPECT_FALSE(engine().isPlaying());
    EXPECT_EQ(engine().tag(), 0u);
    EXPECT_FALSE(av::ProximitySensor::shared().isMonitoringEnabled());

    runPending();
    const auto statuses = postedOf(halyard::OstraNotifyVoiceStatus);
    // Start and stop for 11, then start and stop for 22. A stop carries the tag but no file.
    ASSERT_EQ(statuses.size(), 4u);
    EXPECT_EQ(statuses[0], (nlohmann::json{{"start", true}, {"tag", 11}, {"file", "upload/a.opus"}}));
    EXPECT_EQ(statuses[1], (nlohmann::json{{"start", false}, {"tag", 11}}));
    EXPECT_EQ(statuses[3], (nlohmann::json{{"start", false}, {"tag", 22}}));
}

TEST_F(OstraVoiceMsgEngineTest, TheEndOfTheFileStopsPlaybackWithProgressOnTheMainLoop) {
    // 16000 samples are one second of sound, so the three seconds below run well past the end.
    ASSERT_TRUE(play("upload/a.opus", 5, 16000));
    advance(3.0);
    EXPECT_FALSE(engine().isPlaying());
    EXPECT_EQ(statuses_, (std::vector<std::pair<std::uint64_t, bool>>{{5, true}, {5, false}}));
    ASSERT_EQ(progress_.size(), 5u);
    for (const auto& [progress, onMain] : progress_) {
        EXPECT_TRUE(onMain);
        // Neither end is reported as progress: the start and the finish show in the status block
        // alone.
        EXPECT_GT(progress, 0.0f);
        EXPECT_LT(progress, 1.0f);
    }
    // One second of output is 96000 bytes, so the whole file was played, with nothing cut off or
    // added.
    EXPECT_EQ(av::AudioOutput::shared().bytesPlayed(av::kPortReceiver).size(), 96000u);
    const auto statuses = postedOf(halyard::OstraNotifyVoiceStatus);
    ASSERT_EQ(statuses.size(), 2u) << "one stop, not two";
}

TEST_F(OstraVoiceMsgEngineTest, RecordingAndPlayingEndEachOther) {
    ASSERT_TRUE(engine().StartRecording({}));
    // Copied now, because starting playback drops the recording and its name.
    const auto recording = *engine().recordTmpFile();
    advance(0.5);
    ASSERT_TRUE(play("upload/a.opus", 1));
    EXPECT_FALSE(engine().isRecording());
    EXPECT_FALSE(std::filesystem::exists(OstraVoiceMsgEngine::documentPath() / recording))
        << "playing cancels the recording and deletes its file";

    ASSERT_TRUE(engine().StartRecording({}));
    EXPECT_FALSE(engine().isPlaying());
    // The stop is reported before StartRecording returns, under the tag that was playing.
    EXPECT_EQ(statuses_.back(), (std::pair<std::uint64_t, bool>{1, false}));
    advance(1.5);
    EXPECT_TRUE(engine().StopRecording_Duration(false).has_value()) << "the recording is kept";

    OstraVoiceMsgEngine::StopAll();
    runPending();
    EXPECT_EQ(postedOf(halyard::OstraNotifyStopAllPlay).size(), 1u);
}

TEST_F(OstraVoiceMsgEngineTest, FiveIdleMinutesTearTheEngineDownUntilItIsReachedAgain) {
    // Held as a reference so that isOk can be asked without passing through Instance, which would
    // set the engine up again and hide the teardown.
    auto& voice = OstraVoiceMsgEngine::Instance();
    advance(4 * 60.0);
    // Restarts the count at four minutes. At eight minutes just four have passed since, so the
    // engine stands; the next sixty seconds complete the five.
    OstraVoiceMsgEngine::Instance();
    advance(4 * 60.0);
    EXPECT_TRUE(voice.isOk()) << "each call starts the idle count again";
    advance(60.0);
    EXPECT_FALSE(voice.isOk());
    auto& center = os::NotificationCenter::defaultCenter();
    // The fixture observes neither of these names, so zero means the engine's own observers are
    // gone.
    EXPECT_EQ(center.observerCount(av::kRouteChangeNotification), 0u);
    EXPECT_EQ(center.observerCount(halyard::OstraNotifyRecordLevel), 0u);
    EXPECT_FALSE(voice.StartRecording({})) << "no recorder until it is set up again";
    advance(10 * 60.0);
    // A repeating timer left behind would still be queued after ten more minutes.
    EXPECT_EQ(os::RunLoop::main().pendingCount(), 0u) << "its timers are gone";

    EXPECT_TRUE(OstraVoiceMsgEngine::Instance().isOk());
    // One observer and not two: setting up again must not add to an earlier registration.
    EXPECT_EQ(center.observerCount(av::kRouteChangeNotification), 1u);
}

TEST_F(OstraVoiceMsgEngineTest, HeadphonesTakeTheOutputAndPullingThemOutRestoresTheWantedOne) {
    // Automatic mode and the wish for the loudspeaker are both set, which is the state that has to
    // come back once the headphones are out.
    engine().setAutoLoudSpeakerMode(true);
    engine().setLoudSpeaker(true);
    runPending();
    EXPECT_TRUE(engine().isLoudSpeaker());
    EXPECT_EQ(av::AudioSession::shared().currentRoute().output, av::kPortSpeaker);

    av::AudioSession::shared().plugInHeadphones();
    runPending();
    EXPECT_FALSE(engine().isLoudSpeaker());
    EXPECT_EQ(postedOf(halyard::OstraNotifyRouteChange),
              (std::vector<nlohmann::json>{{{"portType", "Headphones"}}}));

    av::AudioSession::shared().unplugHeadphones();
    // The second pass lets work queued while the route change is handled run as well.
    runPending();
    runPending();
    EXPECT_TRUE(engine().isLoudSpeaker());
    EXPECT_EQ(av::AudioSession::shared().currentRoute().output, av::kPortSpeaker);
    // Still the one from plugging in: the way back to the loudspeaker posts nothing further.
    EXPECT_EQ(postedOf(halyard::OstraNotifyRouteChange).size(), 1u);
}

TEST_F(OstraVoiceMsgEngineTest, HoldingThePhoneToTheEarSwitchesToTheReceiverAndStepsBack) {
    engine().setAutoLoudSpeakerMode(true);
    engine().setLoudSpeaker(true);
    runPending();
    ASSERT_TRUE(play("upload/a.opus", 3, 16000 * 4));
    advance(1.0);
    av::ProximitySensor::shared().deliverProximity(true);
    runPending();
    runPending();
    EXPECT_FALSE(engine().isLoudSpeaker());
    EXPECT_EQ(av::AudioSession::shared().currentRoute().output, av::kPortReceiver);
    advance(1.5);
    av::ProximitySensor::shared().deliverProximity(false);
    runPending();
    runPending();
    EXPECT_TRUE(engine().isLoudSpeaker());
    // Leaving buffer sizes aside, one second on the loudspeaker steps back to 0, 1.5 seconds at
    // the ear reach 1.5 and step back to 0.5, and 3.5 seconds remain. That makes 1 + 1.5 + 3.5 = 6
    // seconds, which ten are enough to finish.
    advance(10.0);
    // Each switch stepped playback back one second: four seconds of file, two replayed.
    const auto speaker = av::AudioOutput::shared().bytesPlayed(av::kPortSpeaker).size();
    const auto receiver = av::AudioOutput::shared().bytesPlayed(av::kPortReceiver).size();
    EXPECT_EQ(speaker + receiver, 4u * 96000 + 2 * 96000);
    // The sum alone would also hold if the sound had never left the loudspeaker.
    EXPECT_GT(receiver, 0u);
}

TEST_F(OstraVoiceMsgEngineTest, TheScreenStaysOnWhilePlayingOrForcedAndLocksOnTheSecondTickAfter) {
    auto& application = ui::Application::shared();
    engine().setForceDisableAutoLock(true);
    advance(1.0);
    EXPECT_TRUE(application.isIdleTimerDisabled());
    // The first tick after the release still finds the screen held on and the second lets it go,
    // which bridges short gaps.
    engine().setForceDisableAutoLock(false);
    advance(1.0);
    EXPECT_TRUE(application.isIdleTimerDisabled());
    advance(1.0);
    EXPECT_FALSE(application.isIdleTimerDisabled());

    ASSERT_TRUE(play("upload/a.opus", 1, 16000 * 3));
    advance(1.0);
    EXPECT_TRUE(application.isIdleTimerDisabled());
    // Covers the rest of the three-second file and the two ticks that follow its end.
    advance(10.0);
    EXPECT_FALSE(application.isIdleTimerDisabled());

    ASSERT_TRUE(engine().StartRecording({}));
    // Three ticks, so a hold set by recording would have had time to show.
    advance(3.0);
    EXPECT_FALSE(application.isIdleTimerDisabled()) << "recording alone does not keep the screen on";
}

TEST_F(OstraVoiceMsgEngineTest, AnInterruptionStopsBothAndKeepsTheRecordingsName) {
    ASSERT_TRUE(engine().StartRecording({}));
    advance(1.5);
    av::AudioSession::shared().beginInterruption();
    runPending();
    EXPECT_FALSE(engine().isRecording());
    std::int32_t duration = -1;
    // The interruption has already ended the recording, yet its name can still be collected once.
    // The duration is written as 0, although 1.5 s had passed.
    EXPECT_TRUE(engine().StopRecording_Duration(false, &duration).has_value());
    EXPECT_EQ(duration, 0);
    runPending();
    EXPECT_EQ(postedOf(halyard::OstraNotifyInterruption),
              (std::vector<nlohmann::json>{{{"InterruptionType", 1}}}));
}

TEST_F(OstraVoiceMsgEngineTest, AFailedActivationIsTriedAgainWithEachObserverOnce) {
    // Begun before the engine is first reached in this test, so that its activation fails.
    av::AudioSession::shared().beginInterruption();
    EXPECT_FALSE(engine().isOk());
    EXPECT_FALSE(engine().isOk());
    // Each engine() call above tried the setup again. A second observer here would mean that a
    // failed attempt leaves its registrations to pile up.
    EXPECT_EQ(os::NotificationCenter::defaultCenter().observerCount(av::kInterruptionNotification), 1u);
    EXPECT_EQ(os::NotificationCenter::defaultCenter().observerCount(halyard::OstraNotifyPlaybackProgross), 1u);
    EXPECT_FALSE(engine().StartRecording({}));

    av::AudioSession::shared().endInterruption(true);
    EXPECT_TRUE(engine().isOk());
    EXPECT_EQ(os::NotificationCenter::defaultCenter().observerCount(av::kInterruptionNotification), 1u);
    EXPECT_TRUE(engine().StartRecording({}));
}

TEST_F(OstraVoiceMsgEngineTest, AMediaServicesResetTearsDown) {
    // Sets the engine up first, so that the reset has something to tear down.
    engine();
    av::AudioSession::shared().resetMediaServices();
    runPending();
    // Asked of the center before engine() is called again, as that call would register the
    // observers anew.
    EXPECT_EQ(os::NotificationCenter::defaultCenter().observerCount(av::kRouteChangeNotification), 0u);
    EXPECT_TRUE(engine().isOk()) << "the next call sets it up again";
}

}  // namespace
}  // namespace lumesca
