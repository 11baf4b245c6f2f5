/*
 * Drives the shared RecorderManager through whole recordings on a test clock, with prepared sound
 * as the microphone, and checks the callbacks, the level readings and the Ogg files that come out.
 * A delegate collects the callbacks under a mutex because they arrive on more than one thread. A
 * typical test starts recording, moves the clock with advance(), stops or disturbs the recording,
 * then waits in real time for the file to be finished before reading it. Expected packet counts
 * come from 8000 Hz mono sound cut into frames of 160 samples, which is 50 packets for each
 * second.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/AccountScope.h"
#include "foundation/LocalImageHelper.h"
#include "media/RecorderManager.h"
#include "media/RecordingDelegate.h"
#include "media/voicenote/EncapsulatingOperation.h"
#include "platform/av/AudioSession.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/av/ToneSource.h"
#include "platform/av/WavFileSource.h"
#include "platform/os/RunLoop.h"
#include "support/AvState.h"
#include "support/OggTestFiles.h"
#include "support/RealTimeWait.h"
#include "support/SandboxFixture.h"
#include "support/WavWriter.h"

namespace lumesca {
namespace {

// Records what the recorder tells it, with the thread it was told on.
class RecordedRecordingDelegate : public RecordingDelegate {
  public:
    // One callback as it arrived. Only "finished" fills in the time, and "failed" keeps its
    // message in fileName, so the failure tests read the text from there.
    struct Event {
        std::string kind;
        std::string fileName;
        double time = 0;
        bool onMainThread = false;
    };

    // The thread is not noted here but in record(), which runs on whatever thread the recorder
    // called from.
    void recordingStopped() override { record({"stopped"}); }
    void recordingFinishedWithFileName_time(const std::string& fileName, double time) override {
        record({"finished", fileName, time});
    }
    void recordingTimeout(const std::string& fileName) override { record({"timeout", fileName}); }
    void recordingFailed(const std::string& failureInfo) override { record({"failed", failureInfo}); }
    // Levels are kept apart from the events. They come about ten times a second, and mixing them
    // in would make the exact comparisons of kinds() impossible.
    void levelMeterChanged(float level) override {
        std::lock_guard lock(mutex_);
        levels_.push_back(level);
    }

    // Waits, up to a generous real-time cap, until `count` events of `kind` have arrived.
    bool waitFor(const std::string& kind, std::size_t count) {
        // The predicate is checked before the first wait and again under the lock after each
        // wake-up, so events that arrived earlier count and none is missed. On a time-out the
        // result is false. The calling thread is blocked and runs no main loop meanwhile, so this
        // suits "finished", which comes from another thread, and not an event that the main loop
        // has yet to deliver.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return countLocked(kind) >= count; });
    }
    // Returns a copy, so a test can walk through the events without the lock while another thread
    // may still be adding to them.
    std::vector<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Takes its copy through events() and must not hold mutex_ itself, because a std::mutex cannot
    // be locked twice by one thread.
    std::vector<std::string> kinds() const {
        std::vector<std::string> kinds;
        for (const auto& event : events()) {
            kinds.push_back(event.kind);
        }
        return kinds;
    }
    // Keeps the order of arrival, so front() is the earliest event of that kind.
    std::vector<Event> eventsOf(const std::string& kind) const {
        std::vector<Event> matching;
        for (const auto& event : events()) {
            if (event.kind == kind) {
                matching.push_back(event);
            }
        }
        return matching;
    }
    std::vector<float> levels() const {
        std::lock_guard lock(mutex_);
        return levels_;
    }

  private:
    // The thread is looked up before anything is stored. The inner block releases the mutex before
    // the notification, so a woken waitFor() can take it at once.
    void record(Event event) {
        event.onMainThread = os::isMainThread();
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        changed_.notify_all();
    }
    // The caller must hold mutex_. The wait predicate does, and locking again here would deadlock.
    std::size_t countLocked(const std::string& kind) const {
        std::size_t count = 0;
        for (const auto& event : events_) {
            count += event.kind == kind ? 1 : 0;
        }
        return count;
    }

    mutable std::mutex mutex_;  // guards events_ and levels_
    std::condition_variable changed_;
    std::vector<Event> events_;
    std::vector<float> levels_;
};

// Counts the packets of sound in a recorded file. Pages 0 and 1 hold the stream header and the
// comment, so counting begins at page 2, and a recording without sound gives 0.
std::size_t recorderTestAudioPackets(const std::string& path) {
    std::size_t packets = 0;
    const auto pages = test::readOggPages(test::readBytes(path));
    for (std::size_t index = 2; index < pages.size(); ++index) {
        packets += pages[index].packets.size();
    }
    return pages.size() >= 2 ? packets : 0;
}

class RecorderManagerTest : public test::SandboxClockFixture {
  protected:
    // The base fixture goes first because the stored-file folder and the WAV file below are placed
    // in the sandbox it prepares. Permission and source are set before any test can start
    // recording.
    void SetUp() override {
        test::SandboxClockFixture::SetUp();
        LocalImageHelper::createUploadFileInDocument();
        av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
        const auto wav = home() / "speech.wav";
        // Ten seconds of sound: 80000 samples at 8000 Hz. A recording that runs longer hears
        // silence after that.
        ASSERT_TRUE(test::writeWavFile(wav, av::PcmFormat{8000, 1}, av::speechLikeSignal(8000 * 10)));
        av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(wav));
        recorder().setDelegate(delegate_);
    }
    // The recorder is a singleton and outlives the test, so a recording left running would reach
    // into the next one. It is cancelled first, then the delegate is detached, and work still
    // queued on the main thread runs before the base fixture takes its own things down.
    void TearDown() override {
        if (recorder().isRecording()) {
            recorder().cancelRecording();
        }
        recorder().setDelegate({});
        runPending();
        test::SandboxClockFixture::TearDown();
    }

    static RecorderManager& recorder() { return RecorderManager::sharedManager(); }

    test::ScopedAvState avState_;
    std::shared_ptr<RecordedRecordingDelegate> delegate_ = std::make_shared<RecordedRecordingDelegate>();
};

TEST_F(RecorderManagerTest, StopFinishesTheFileWithEveryWholeFrameCaptured) {
    recorder().startRecording();
    ASSERT_TRUE(recorder().isRecording());
    const std::string path = recorder().filename();
    EXPECT_EQ(std::filesystem::path(path).parent_path(), LocalImageHelper::getStoredFilePath());
    advance(1.2);
    recorder().stopRecording();
    // The file is completed on another thread after stopRecording() has returned, so it may only
    // be read once "finished" has come.
    ASSERT_TRUE(delegate_->waitFor("finished", 1));

    const auto events = delegate_->events();
    ASSERT_EQ(delegate_->kinds(), (std::vector<std::string>{"stopped", "finished"}));
    // The stop is told on the main thread, the finished file on another, so a delegate has to be
    // prepared for both.
    EXPECT_TRUE(events[0].onMainThread);
    EXPECT_FALSE(events[1].onMainThread);
    EXPECT_EQ(events[1].fileName, path);
    EXPECT_NEAR(events[1].time, 1.2, 1e-6);
    // Two full half-second buffers and the partial one: 1.2 s is 60 frames, none lost at the stop.
    EXPECT_EQ(recorderTestAudioPackets(path), 60u);
    // The level is read every 0.1 s while recording.
    const auto levels = delegate_->levels();
    // Readings fall due at 0.1, 0.2 and so on up to 1.2 s. The twelfth lies right on the end of
    // the recording, where rounding decides whether it is still taken, so 11 and 12 are both
    // accepted.
    EXPECT_GE(levels.size(), 11u);
    EXPECT_LE(levels.size(), 12u);
}

TEST_F(RecorderManagerTest, LevelReportsFollowTheCapturedSound) {
    // A tone for as long as the capture runs: the capture thread may hand its buffers over well after the
    // clock passed their end, and the last one it hands over must still hold sound (a recording of speech
    // that ends would leave only silence to read by then).
    av::Microphone::shared().setSource(std::make_shared<av::ToneSource>(440.0, 0.5));
    recorder().startRecording();
    // Four readings fall due by 0.45 s, at 0.1, 0.2, 0.3 and 0.4, while the first buffer is not
    // full until 0.5 s.
    advance(0.45);
    const auto beforeTheFirstBuffer = delegate_->levels();
    EXPECT_EQ(beforeTheFirstBuffer, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}))
        << "nothing is heard before the first half second has been captured";
    // Buffers reach the capture thread as the clock passes their end; the level follows the last one.
    ASSERT_TRUE(test::advanceMainLoopUntil(
        [&] { return !delegate_->levels().empty() && delegate_->levels().back() != 0.0f; }, 0.1));
    EXPECT_NEAR(delegate_->levels().back(), 0.5f, 0.05f);
    recorder().cancelRecording();
}

TEST_F(RecorderManagerTest, StopAfterFiftyMillisecondsKeepsTheWholeFrames) {
    recorder().startRecording();
    advance(0.05);
    recorder().stopRecording();
    ASSERT_TRUE(delegate_->waitFor("finished", 1));
    const auto finished = delegate_->eventsOf("finished").front();
    // The reported time is the length of the capture, 0.05 s, not the 0.04 s that the two whole
    // frames hold.
    EXPECT_NEAR(finished.time, 0.05, 1e-6);
    // 400 samples: two frames; the 80-sample tail is less than a frame.
    EXPECT_EQ(recorderTestAudioPackets(finished.fileName), 2u);
}

TEST_F(RecorderManagerTest, CancelReportsOnlyTheStopAndTheNextRecordingStillWorks) {
    recorder().startRecording();
    // Has to be read now: filename() gives another name once the next recording has started.
    const std::string cancelled = recorder().filename();
    advance(0.7);
    recorder().cancelRecording();
    EXPECT_FALSE(recorder().isRecording());
    advance(0.1);
    recorder().startRecording();
    const std::string next = recorder().filename();
    advance(0.5);
    recorder().stopRecording();
    ASSERT_TRUE(delegate_->waitFor("finished", 1));
    // The first "stopped" belongs to the cancelled recording, the second to the one that was
    // stopped properly. A cancelled recording has no "finished" of its own.
    EXPECT_EQ(delegate_->kinds(), (std::vector<std::string>{"stopped", "stopped", "finished"}));
    EXPECT_EQ(delegate_->eventsOf("finished").front().fileName, next);
    EXPECT_NE(cancelled, next);
    // The partial file stays for the caller to delete.
    EXPECT_TRUE(std::filesystem::exists(cancelled));
}

// A voice note being recorded when the account ends is cancelled: the microphone stops and no finished
// note is handed to anyone.
TEST_F(RecorderManagerTest, ARecordingWhenTheAccountEndsIsCancelled) {
    recorder().startRecording();
    advance(0.5);
    AccountScope::end();
    EXPECT_FALSE(recorder().isRecording());
    EXPECT_EQ(delegate_->kinds(), (std::vector<std::string>{"stopped"}));
    // Taken right after the account has ended, so that a single later reading would change the
    // count.
    const std::size_t levelsAtTheEnd = delegate_->levels().size();
    // Goes past the time-out as well as many level intervals, so a timer left running would show
    // itself in one of the two checks below.
    advance(RecorderManager::kTimeout + 1);
    EXPECT_EQ(delegate_->levels().size(), levelsAtTheEnd) << "the level is no longer read";
    EXPECT_EQ(delegate_->kinds(), (std::vector<std::string>{"stopped"})) << "no time-out, no finished note";
}

TEST_F(RecorderManagerTest, StartWhileTheLastFileDrainsLeavesTwoIntactFiles) {
    recorder().startRecording();
    const std::string first = recorder().filename();
    advance(3.0);
    recorder().startRecording();  // stops the first as a stop
    const std::string second = recorder().filename();
    advance(1.0);
    recorder().stopRecording();
    ASSERT_TRUE(delegate_->waitFor("finished", 2));

    // Keyed by file name, so the checks do not depend on which file is finished first. Two entries
    // also prove that the names differ and that neither file was reported twice in place of the
    // other.
    std::map<std::string, double> times;
    for (const auto& finished : delegate_->eventsOf("finished")) {
        times[finished.fileName] = finished.time;
    }
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times.at(first), 3.0, 1e-6);
    EXPECT_NEAR(times.at(second), 1.0, 1e-6);
    // At 50 frames a second, 3.0 s gives 150 packets and 1.0 s gives 50, so no sound of the first
    // recording was lost or written into the second file.
    EXPECT_EQ(recorderTestAudioPackets(first), 150u);
    EXPECT_EQ(recorderTestAudioPackets(second), 50u);
}

// The clock is not moved between the two starts, so a name made from the time alone would be the
// same for both.
TEST_F(RecorderManagerTest, TwoRecordingsInOneMillisecondGetFilesOfTheirOwn) {
    recorder().startRecording();
    const std::string first = recorder().filename();
    recorder().stopRecording();
    recorder().startRecording();
    const std::string second = recorder().filename();
    recorder().stopRecording();
    ASSERT_TRUE(delegate_->waitFor("finished", 2));
    EXPECT_NE(first, second);
    std::set<std::string> finished;
    for (const auto& event : delegate_->eventsOf("finished")) {
        finished.insert(event.fileName);
    }
    EXPECT_EQ(finished, (std::set<std::string>{first, second}));
    // No time passed, so no sound was captured. Such a file is still complete, with its header
    // page and comment page and nothing after them.
    EXPECT_EQ(test::readOggPages(test::readBytes(first)).size(), 2u);
    EXPECT_EQ(test::readOggPages(test::readBytes(second)).size(), 2u);
}

TEST_F(RecorderManagerTest, TimeOutIsToldOnceAndRecordingGoesOn) {
    recorder().startRecording();
    const std::string path = recorder().filename();
    // Just short of the 60 s limit; the next step of 0.2 s crosses it.
    advance(59.9);
    EXPECT_TRUE(delegate_->eventsOf("timeout").empty());
    advance(0.2);
    // Brings the recording to 130.1 s, past 120 s as well, where a repeating time-out would have
    // been told a second time.
    advance(70.0);
    const auto timeouts = delegate_->eventsOf("timeout");
    ASSERT_EQ(timeouts.size(), 1u);
    EXPECT_EQ(timeouts.front().fileName, path);
    EXPECT_TRUE(timeouts.front().onMainThread);
    EXPECT_TRUE(recorder().isRecording());
    // Level reports go on past the time-out.
    EXPECT_GT(delegate_->levels().size(), 1200u);
}

// One audio session event for the parameterised test. The name becomes part of the test name, so
// it must be unique and made of letters and digits; stops says whether the event is expected to
// end the recording.
struct SessionEventCase {
    std::string name;
    std::function<void()> deliver;
    bool stops;
};

class RecorderManagerSessionTest : public RecorderManagerTest,
                                   public ::testing::WithParamInterface<SessionEventCase> {};

TEST_P(RecorderManagerSessionTest, InterruptionsAndNewRoutesStopAndFinishButCategoryChangesDoNot) {
    recorder().startRecording();
    advance(0.5);
    GetParam().deliver();
    // Lets main-thread work queued by the event run before the recorder's state is checked.
    runPending();
    EXPECT_EQ(recorder().isRecording(), !GetParam().stops);
    if (GetParam().stops) {
        ASSERT_TRUE(delegate_->waitFor("finished", 1));
        EXPECT_EQ(delegate_->kinds(), (std::vector<std::string>{"stopped", "finished"}));
    } else {
        // Nothing at all may be reported here, not even a "stopped".
        EXPECT_TRUE(delegate_->events().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, RecorderManagerSessionTest,
    ::testing::Values(
        SessionEventCase{"PhoneCall", [] { av::AudioSession::shared().beginInterruption(); }, true},
        SessionEventCase{"HeadphonesPluggedIn", [] { av::AudioSession::shared().plugInHeadphones(); }, true},
        SessionEventCase{"RouteConfigurationChange",
                         [] {
                             av::AudioSession::shared().deliverRouteChange(
                                 av::RouteChangeReason::RouteConfigurationChange);
                         },
                         true},
        SessionEventCase{"CategoryChange",
                         [] {
                             // Switches to whichever of the two categories is not set at the
                             // moment, so the call is a real change whatever category the recorder
                             // has chosen.
                             auto& session = av::AudioSession::shared();
                             session.setCategory(session.category() == av::AudioCategory::Playback
                                                     ? av::AudioCategory::PlayAndRecord
                                                     : av::AudioCategory::Playback);
                         },
                         false}),
    [](const auto& info) { return info.param.name; });

TEST_F(RecorderManagerTest, WithoutMicrophonePermissionTheRecordingFailsAndLeavesNothing) {
    av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Denied);
    recorder().startRecording();
    EXPECT_FALSE(recorder().isRecording());
    // The failure is told before startRecording() returns, so no waiting is needed. There is no
    // "stopped" either, because nothing had begun.
    const auto events = delegate_->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "failed");
    EXPECT_EQ(events[0].fileName, "程序错误，无法继续录音，请重启程序试试");
    EXPECT_TRUE(std::filesystem::is_empty(LocalImageHelper::getStoredFilePath()));
    // Longer than the 60 s time-out, to show that the refused start left neither that timer nor
    // the level readings running.
    advance(61);
    EXPECT_EQ(delegate_->events().size(), 1u);
    EXPECT_TRUE(delegate_->levels().empty());
}

TEST_F(RecorderManagerTest, FileThatCannotBeWrittenEndsTheRecordingAsAFailure) {
    recorder().startRecording();
    const std::string path = recorder().filename();
    // A folder in the place of the file being written: the first audio page (after 4.1 s of sound) cannot be
    // appended.
    const auto writing = EncapsulatingOperation::writingFileName(path);
    // The recorder writes under a separate working name until the file is complete, so it is that
    // name which has to be blocked, not the final one.
    std::filesystem::remove(writing);
    std::filesystem::create_directory(writing);
    // The clock moves past the page once; the failure is the writer's to find in real time, and a clock moved
    // on while it works would pass the 60 s time-out first on a slow machine.
    advance(4.5);
    // The failure is delivered on the main thread, so the main loop has to run while waiting;
    // blocking in waitFor() would hold it up.
    ASSERT_TRUE(test::runMainLoopUntil([&] { return !delegate_->eventsOf("failed").empty(); }));
    EXPECT_FALSE(recorder().isRecording());
    EXPECT_EQ(delegate_->kinds(), (std::vector<std::string>{"stopped", "failed"}));
    EXPECT_TRUE(delegate_->eventsOf("failed").front().onMainThread);
    // The final name never appears for a recording that failed, so a file found under that name is
    // a finished one.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RecorderManagerTest, MissingStoredFileFolderIsMadeForTheRecording) {
    std::filesystem::remove_all(LocalImageHelper::getStoredFilePath());
    recorder().startRecording();
    advance(0.5);
    recorder().stopRecording();
    ASSERT_TRUE(delegate_->waitFor("finished", 1));
    // Half a second is 4000 samples, or 25 frames.
    EXPECT_EQ(recorderTestAudioPackets(delegate_->eventsOf("finished").front().fileName), 25u);
}

}  // namespace
}  // namespace lumesca
