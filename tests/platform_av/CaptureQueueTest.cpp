/*
 * Runs capture queues against a manual clock and a simulated microphone, and checks which buffers,
 * levels and status changes come out. Advancing the clock makes buffers due, but the queue
 * delivers them on a thread of its own, so a test waits for a count, or makes a call that passes
 * through that thread, before it reads the log. The microphone permission and the source have to
 * be set before a start. Expected frame counts follow from seconds times sample rate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "AvFixture.h"
#include "platform/av/AudioSession.h"
#include "platform/av/FaultySource.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/ToneSource.h"
#include "platform/av/WavFileSource.h"
#include "support/WavWriter.h"

namespace av::test {
namespace {

using lumesca::test::rampSamples;
using lumesca::test::writeWavFile;

// With one channel of 16-bit samples a frame takes 2 bytes, so the 8000-byte buffer below holds
// 4000 frames.
constexpr PcmFormat kCaptureFormat{8000.0, 1};
// Half a second at 8000 Hz mono: the voice recorder's buffer.
constexpr std::size_t kCaptureHalfSecondBytes = 8000;

class CaptureQueueTest : public AvFixture {
  protected:
    // The microphone hears a ramp of `frames` frames from a WAV file.
    std::vector<std::int16_t> hearRamp(std::size_t frames, const PcmFormat& format = kCaptureFormat) {
        // Neighbouring samples of a ramp differ, so a lost, repeated or shifted frame shows up
        // when the log is compared with the returned samples.
        auto samples = rampSamples(frames, format.channels, 1);
        const auto path = scratch_ / "ramp.wav";
        EXPECT_TRUE(writeWavFile(path, format, samples));
        Microphone::shared().setSource(std::make_shared<WavFileSource>(path));
        return samples;
    }

    std::unique_ptr<CaptureQueue> makeQueue(std::size_t bufferBytes = kCaptureHalfSecondBytes,
                                            const PcmFormat& format = kCaptureFormat) {
        // The last setting is the number of buffers. Both callbacks point into the fixture's log,
        // which outlives a queue held by a test body.
        return std::make_unique<CaptureQueue>(CaptureQueue::Settings{format, bufferBytes, 3}, log.handler(),
                                              log.listener());
    }

    // Moves the clock and waits until the queue has handed over `count` buffers in all.
    bool advanceTo(std::size_t count, os::Seconds seconds) {
        // The count covers everything logged since the test began, not just what this step adds,
        // so a test with several steps passes a growing total.
        clock().advance(seconds);
        return waitUntil([this, count] { return log.bufferCount() >= count; });
    }

    CaptureLog log;
};

TEST_F(CaptureQueueTest, BuffersFollowTheClockOnTheQueuesOwnThreadAndStopHandsOverThePartOneAtOnce) {
    grantMicrophone();
    const auto spoken = hearRamp(12000);
    auto queue = makeQueue();
    ASSERT_EQ(queue->start(), AudioStatus::Ok);
    EXPECT_TRUE(queue->isRunning());

    // At 8000 Hz, 0.49 s is 3920 frames, 80 short of a full buffer.
    clock().advance(0.49);
    // Starting a running queue changes nothing but goes through the queue's thread and back: whatever was due
    // by now has been handed over when it returns.
    ASSERT_EQ(queue->start(), AudioStatus::Ok);
    EXPECT_EQ(log.bufferCount(), 0u) << "no sound is handed over before it was spoken";

    // 0.49 + 0.51 s makes 8000 frames, exactly two buffers. The 0.05 s after that puts 400 frames
    // into the third.
    ASSERT_TRUE(advanceTo(2, 0.51));  // one second in
    clock().advance(0.05);
    // The stop returns only after the part buffer was handed over, so the log can be read below
    // without waiting.
    queue->stop(CaptureQueue::PartialBuffer::HandOver);
    EXPECT_FALSE(queue->isRunning());

    const auto buffers = log.buffers();
    ASSERT_EQ(buffers.size(), 3u);
    EXPECT_EQ(buffers[0].frames, 4000u);
    EXPECT_EQ(buffers[1].firstFrame, 4000u);
    EXPECT_FALSE(buffers[1].partial);
    EXPECT_EQ(buffers[2].frames, 400u) << "50 ms of the third buffer";
    EXPECT_TRUE(buffers[2].partial);
    EXPECT_EQ(buffers[2].firstFrame, 8000u);
    EXPECT_NE(buffers[0].thread, std::this_thread::get_id());
    EXPECT_EQ(buffers[0].thread, buffers[2].thread) << "the stop's hand-over comes on the queue's thread too";
    EXPECT_EQ(log.samples(), std::vector<std::int16_t>(spoken.begin(), spoken.begin() + 8400));
    // The second start on the running queue reported nothing: one start and one stop are all the
    // listener hears.
    EXPECT_EQ(log.runningChanges(),
              (std::vector<std::pair<bool, AudioStatus>>{{true, AudioStatus::Ok}, {false, AudioStatus::Ok}}));

    clock().advance(5.0);
    // Stopping a stopped queue does nothing but go through the queue's thread and back, after whatever was
    // due.
    queue->stop(CaptureQueue::PartialBuffer::HandOver);
    EXPECT_EQ(log.bufferCount(), 3u) << "nothing comes after a stop";
}

TEST_F(CaptureQueueTest, AClockThatJumpsGetsEveryBufferDueInOrderAndADroppingStopKeepsThePart) {
    grantMicrophone();
    const auto spoken = hearRamp(20000);
    auto queue = makeQueue();
    ASSERT_EQ(queue->start(), AudioStatus::Ok);
    // 2.3 s is 18400 frames: four full buffers of 4000 and 2400 frames of a fifth. With Drop,
    // those 2400 do not reach the log.
    clock().advance(2.3);
    queue->stop(CaptureQueue::PartialBuffer::Drop);

    const auto buffers = log.buffers();
    ASSERT_EQ(buffers.size(), 4u) << "the stop waits for every buffer due by then";
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        EXPECT_EQ(buffers[i].firstFrame, i * 4000);
        EXPECT_FALSE(buffers[i].partial);
    }
    EXPECT_EQ(log.samples(), std::vector<std::int16_t>(spoken.begin(), spoken.begin() + 16000));
}

TEST_F(CaptureQueueTest, AFileEndsInSilenceAndEachStartHearsItFromTheBeginning) {
    grantMicrophone();
    const auto spoken = hearRamp(1000);
    // 4000 bytes are 2000 frames, twice the length of the file, so one buffer holds the whole ramp
    // and the silence after it.
    auto queue = makeQueue(4000);  // a quarter of a second
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(queue->start(), AudioStatus::Ok);
        // The log keeps the first run's buffer, so the second run has to wait for two.
        ASSERT_TRUE(advanceTo(static_cast<std::size_t>(run + 1), 0.25));
        queue->stop(CaptureQueue::PartialBuffer::Drop);
    }
    auto expected = spoken;
    // Builds two runs of 2000 frames, each the 1000 spoken ones padded with zeros. Were the source
    // to continue where the first run left off, the second half would be silent throughout.
    expected.resize(2000, 0);
    expected.insert(expected.end(), spoken.begin(), spoken.end());
    expected.resize(4000, 0);
    EXPECT_EQ(log.samples(), expected);
}

TEST_F(CaptureQueueTest, ChatVoiceCapturesAtSixteenKilohertzInTenthOfASecondBuffersWithTheirLevel) {
    grantMicrophone();
    const PcmFormat chatFormat{16000.0, 1};
    Microphone::shared().setSource(std::make_shared<ToneSource>(440.0, 0.5));
    // A tenth of a second is 1600 frames of 2 bytes, hence the 3200 bytes checked below.
    auto queue = makeQueue(chatFormat.bytesForSeconds(0.1), chatFormat);
    EXPECT_EQ(queue->settings().bufferBytes, 3200u);
    ASSERT_EQ(queue->start(), AudioStatus::Ok);
    ASSERT_TRUE(advanceTo(10, 1.0));
    EXPECT_EQ(log.buffers().at(9).frames, 1600u);
    EXPECT_NEAR(queue->level().peakPower, 0.5f, 0.01f);
    // The average is the root mean square, which for a sine is its peak divided by the square root
    // of 2: about 0.354 here. A buffer holds 44 whole periods of 440 Hz, so no cut period distorts
    // it.
    EXPECT_NEAR(queue->level().averagePower, 0.5f / std::sqrt(2.0f), 0.01f);

    // A changed gain reaches a running queue without a restart. The level describes recent sound
    // rather than the maximum since the start, so it falls to 0.5 * 0.25 = 0.125 after one more
    // buffer.
    AudioSession::shared().setInputGain(0.25f);
    ASSERT_TRUE(advanceTo(11, 0.1));
    EXPECT_NEAR(queue->level().peakPower, 0.125f, 0.01f) << "the session's input gain applies";
}

TEST_F(CaptureQueueTest, SilenceReadsAsLevelZero) {
    grantMicrophone();
    // No source is set here. The queue still starts and fills its buffers on time, and their
    // samples are exact zeros.
    auto queue = makeQueue();
    ASSERT_EQ(queue->start(), AudioStatus::Ok);
    ASSERT_TRUE(advanceTo(1, 0.5));
    EXPECT_EQ(queue->level().peakPower, 0.0f);
    EXPECT_EQ(queue->level().averagePower, 0.0f);
}

TEST_F(CaptureQueueTest, StartIsRefusedWithoutPermissionBadSettingsOrAWorkingSource) {
    struct Case {
        const char* name;
        RecordPermission permission;
        CaptureQueue::Settings settings;
        // A function rather than a ready source, so that a row's file is written only when that
        // row runs.
        std::function<std::shared_ptr<const CaptureSource>(const lumesca::test::ScratchDirectory&)> source;
        AudioStatus expected;
    };
    const auto silence = [](const auto&) { return std::shared_ptr<const CaptureSource>(); };
    const CaptureQueue::Settings good{kCaptureFormat, kCaptureHalfSecondBytes, 3};
    // Rows about permission or settings leave the rest valid, so that one cause explains the
    // status. 8001 bytes is refused because it is no multiple of the 2-byte frame.
    const std::vector<Case> cases = {
        {"permission not asked yet", RecordPermission::Undetermined, good, silence, AudioStatus::PermissionDenied},
        {"permission refused", RecordPermission::Denied, good, silence, AudioStatus::PermissionDenied},
        {"no buffer bytes", RecordPermission::Granted, {kCaptureFormat, 0, 3}, silence, AudioStatus::InvalidSettings},
        {"half a frame", RecordPermission::Granted, {kCaptureFormat, 8001, 3}, silence, AudioStatus::InvalidSettings},
        {"no buffers", RecordPermission::Granted, {kCaptureFormat, 8000, 0}, silence, AudioStatus::InvalidSettings},
        {"no sample rate", RecordPermission::Granted, {{0.0, 1}, 8000, 3}, silence, AudioStatus::InvalidSettings},
        {"device fails", RecordPermission::Granted, good,
         [](const auto&) { return FaultySource::failingAtStart(); }, AudioStatus::DeviceFailure},
        {"missing file", RecordPermission::Granted, good,
         [](const auto& scratch) { return std::make_shared<WavFileSource>(scratch / "none.wav"); },
         AudioStatus::FileNotFound},
        {"file at another rate", RecordPermission::Granted, good,
         [](const auto& scratch) {
             // The file is well formed but runs at 16000 Hz while the queue asks for 8000. The
             // start fails, as the sound is not resampled.
             writeWavFile(scratch / "fast.wav", {16000.0, 1}, rampSamples(100));
             return std::make_shared<WavFileSource>(scratch / "fast.wav");
         },
         AudioStatus::FormatNotSupported},
        {"file that is not sound", RecordPermission::Granted, good,
         [](const auto& scratch) {
             std::ofstream(scratch / "text.wav") << "RIFF but not really";
             return std::make_shared<WavFileSource>(scratch / "text.wav");
         },
         AudioStatus::FormatNotSupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MicrophonePermission::shared().setRecordPermission(c.permission);
        Microphone::shared().setSource(c.source(scratch_));
        // A log for each row keeps the counts at zero from the start. It is declared before the
        // queue and therefore destroyed after it.
        CaptureLog refused;
        CaptureQueue queue(c.settings, refused.handler(), refused.listener());
        EXPECT_EQ(queue.start(), c.expected);
        EXPECT_FALSE(queue.isRunning());
        // A refused start must leave nothing half running: neither time passing nor a stop that
        // hands over may produce a buffer or a running change.
        clock().advance(1.0);
        queue.stop(CaptureQueue::PartialBuffer::HandOver);
        EXPECT_EQ(refused.bufferCount(), 0u);
        EXPECT_TRUE(refused.runningChanges().empty());
    }
}

TEST_F(CaptureQueueTest, AFaultMidCaptureHandsOverWhatCameBeforeItAndStopsTheQueue) {
    grantMicrophone();
    const auto spoken = hearRamp(8000);
    // The faulty source wraps the one set by hearRamp(), so that call has to come first. Sound
    // passes through for 0.7 s, then the fault takes its place.
    Microphone::shared().setSource(
        FaultySource::failingAfter(Microphone::shared().source(), 0.7, AudioStatus::DeviceFailure));
    auto queue = makeQueue();
    ASSERT_EQ(queue->start(), AudioStatus::Ok);
    clock().advance(1.0);
    // The checks below read the log without a further wait, so the queue must have delivered the
    // last buffer and reported the change before isRunning() turns false.
    ASSERT_TRUE(waitUntil([&] { return !queue->isRunning(); }));

    const auto buffers = log.buffers();
    ASSERT_EQ(buffers.size(), 2u);
    // 0.7 s is 5600 frames: one full buffer of 4000 and a part of 1600. A fault hands over the
    // part without being asked to.
    EXPECT_EQ(buffers[1].frames, 1600u);
    EXPECT_TRUE(buffers[1].partial);
    EXPECT_EQ(log.samples(), std::vector<std::int16_t>(spoken.begin(), spoken.begin() + 5600));
    EXPECT_EQ(log.runningChanges().back(), std::make_pair(false, AudioStatus::DeviceFailure));

    queue->stop(CaptureQueue::PartialBuffer::HandOver);
    EXPECT_EQ(log.runningChanges().size(), 2u) << "a stopped queue stops once";
}

TEST_F(CaptureQueueTest, AHandlerMayStopItsOwnQueue) {
    grantMicrophone();
    std::unique_ptr<CaptureQueue> queue;
    int handed = 0;
    // The handler reaches the queue through the unique_ptr captured by reference, which is
    // assigned before start() and thus before the first call.
    queue = std::make_unique<CaptureQueue>(
        CaptureQueue::Settings{kCaptureFormat, 800, 2},
        [&](const CaptureBuffer&) {
            if (++handed == 2) {
                // This runs on the queue's own thread, so the stop must not wait for that thread.
                // With 800 bytes, or 50 ms, a buffer, the second is full at 0.1 s. The other 18
                // due within the second must not follow.
                queue->stop(CaptureQueue::PartialBuffer::HandOver);
            }
        });
    ASSERT_EQ(queue->start(), AudioStatus::Ok);
    clock().advance(1.0);
    ASSERT_TRUE(waitUntil([&] { return !queue->isRunning(); }));
    // handed is a plain int written on the queue's thread, so it is read only once the queue has
    // been destroyed.
    queue.reset();
    EXPECT_EQ(handed, 2);
}

}  // namespace
}  // namespace av::test
