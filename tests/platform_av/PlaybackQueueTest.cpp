/*
 * Checks playback queues against a manual clock and a simulated output that records what was
 * heard, when and through which port. A test fills buffers with one continuous ramp, enqueues
 * them, starts the queue and compares the output's bytes with everything sent. Buffers come back
 * through a handler, either on the queue's own thread, where the test has to wait for them, or on
 * the main loop, where advancing the fixture's time runs the handler before the checks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "AvFixture.h"
#include "platform/av/AudioOutput.h"
#include "platform/av/AudioSession.h"
#include "support/WavWriter.h"

namespace av::test {
namespace {

using lumesca::test::rampSamples;

constexpr PcmFormat kPlaybackFormat{8000.0, 1};

// Buffer-done calls and running changes, gathered from whichever thread they come on.
class PlaybackLog {
  public:
    // The handler points into this log, so the log must outlive the queue. The optional function
    // runs after the buffer was recorded and can refill it.
    PlaybackQueue::BufferDoneHandler handler(std::function<void(PlaybackBuffer&)> then = {}) {
        return [this, then = std::move(then)](PlaybackBuffer& buffer) {
            {
                std::lock_guard lock(mutex_);
                done_.push_back(buffer.index());
                threads_.push_back(std::this_thread::get_id());
            }
            // Called with the mutex released, so it can enqueue again or read this log. The
            // accessors take the same mutex, which is not recursive.
            if (then) {
                then(buffer);
            }
        };
    }
    PlaybackQueue::RunningListener listener() {
        return [this](bool running) {
            std::lock_guard lock(mutex_);
            running_.push_back(running);
        };
    }
    std::vector<std::size_t> done() const {
        std::lock_guard lock(mutex_);
        return done_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    std::vector<bool> running() const {
        std::lock_guard lock(mutex_);
        return running_;
    }

  private:
    mutable std::mutex mutex_;  // guards the fields below
    std::vector<std::size_t> done_;
    std::vector<std::thread::id> threads_;
    std::vector<bool> running_;
};

class PlaybackQueueTest : public AvFixture {
  protected:
    // Fills a fresh buffer of the queue with the next `frames` frames of a ramp and enqueues it.
    PlaybackBuffer& enqueueRamp(PlaybackQueue& queue, std::size_t frames) {
        // 2000 bytes hold 1000 mono frames, so callers must not ask for more: the copy in
        // fillRamp() has no limit of its own.
        auto& buffer = queue.allocateBuffer(2000);
        fillRamp(buffer, frames);
        EXPECT_EQ(queue.enqueue(buffer), AudioStatus::Ok);
        return buffer;
    }

    // Continues the ramp where the last buffer ended and appends the same bytes to sent_. The
    // whole output can then be compared with sent_ in one step, which also exposes swapped or
    // repeated buffers. byteSize must be set because it tells the queue how much of the buffer
    // counts.
    void fillRamp(PlaybackBuffer& buffer, std::size_t frames) {
        const auto bytes = pcmBytes(rampSamples(frames, 1, next_));
        std::copy(bytes.begin(), bytes.end(), buffer.data().begin());
        buffer.byteSize = bytes.size();
        next_ = static_cast<std::int16_t>(next_ + frames);
        sent_.insert(sent_.end(), bytes.begin(), bytes.end());
    }

    static std::size_t playedBytes() { return AudioOutput::shared().bytesPlayed().size(); }

    PlaybackLog log;
    std::vector<std::uint8_t> sent_;

  private:
    // Has to stay within 16 bits for the ramp to keep rising. The longest test here sends 22 * 480
    // = 10560 samples.
    std::int16_t next_ = 1;
};

TEST_F(PlaybackQueueTest, BuffersPlayInOrderPacedOnTheClockAndComeBackOnTheQueuesThread) {
    PlaybackQueue queue(kPlaybackFormat, log.handler());
    queue.setRunningListener(log.listener());
    for (int i = 0; i < 3; ++i) {
        enqueueRamp(queue, 500);  // 62.5 ms each
    }
    // Time that passes before the start is not owed afterwards: the first buffer begins at
    // start().
    clock().advance(1.0);
    EXPECT_EQ(playedBytes(), 0u) << "nothing plays before the start";
    ASSERT_EQ(queue.start(), AudioStatus::Ok);

    clock().advance(0.07);
    ASSERT_TRUE(waitUntil([&] { return log.done().size() == 1; }));
    // The clock is 7.5 ms into the second buffer, yet only the first one's 500 frames of 2 bytes
    // are counted. A buffer under way is recorded when it ends or is cut off.
    EXPECT_EQ(playedBytes(), 1000u);
    clock().advance(0.2);
    ASSERT_TRUE(waitUntil([&] { return log.done().size() == 3; }));

    EXPECT_EQ(log.done(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_NE(log.threads().front(), std::this_thread::get_id());
    EXPECT_EQ(AudioOutput::shared().bytesPlayed(kPortSpeaker), sent_);
    const auto played = AudioOutput::shared().played();
    ASSERT_EQ(played.size(), 1u) << "seamless buffers join into one stretch";
    // Three times 62.5 ms. A pause between buffers would have split the sound into several
    // stretches.
    EXPECT_DOUBLE_EQ(played[0].end - played[0].start, 0.1875);
    EXPECT_TRUE(queue.isRunning()) << "a queue that ran dry keeps running";
    // The listener is also called from another thread, so its report may come later than the state
    // it describes.
    ASSERT_TRUE(waitUntil([&] { return log.running() == std::vector<bool>{true}; }));
}

TEST_F(PlaybackQueueTest, ChatVoicePlaysAtFortyEightKilohertzOnTheCallersLoopRefilledFromTheCallback) {
    const PcmFormat chatFormat{48000.0, 1};
    const std::size_t tenMilliseconds = 480;
    int refills = 0;
    std::unique_ptr<PlaybackQueue> queue;
    // The handler uses the queue through the captured unique_ptr, which is assigned before the
    // start. Inside the callback the buffer is already free, so it can be refilled and enqueued at
    // once.
    queue = std::make_unique<PlaybackQueue>(chatFormat, log.handler([&](PlaybackBuffer& buffer) {
        // Two buffers are queued at first and 20 refills follow, so 22 come back. The last two
        // returns refill nothing and the queue runs dry after 22 * 10 ms = 0.22 s.
        if (++refills <= 20) {
            fillRamp(buffer, tenMilliseconds);
            EXPECT_EQ(queue->enqueue(buffer), AudioStatus::Ok);
        }
    }), os::RunLoop::main());
    queue->setRunningListener(log.listener());
    enqueueRamp(*queue, tenMilliseconds);
    // With two buffers in turn, one plays while the other is being refilled, which is what keeps
    // the sound free of gaps.
    enqueueRamp(*queue, tenMilliseconds);
    ASSERT_EQ(queue->start(), AudioStatus::Ok);

    advance(1.0);
    EXPECT_EQ(log.done().size(), 22u);
    for (const auto& thread : log.threads()) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    EXPECT_EQ(AudioOutput::shared().bytesPlayed(), sent_);
    ASSERT_EQ(AudioOutput::shared().played().size(), 1u) << "refilled in time: no gap";
    EXPECT_NEAR(AudioOutput::shared().played()[0].end - AudioOutput::shared().played()[0].start, 0.22, 1e-6);
    EXPECT_EQ(log.running(), std::vector<bool>{true});
}

TEST_F(PlaybackQueueTest, StoppingAtOnceKeepsOnlyWhatWasHeardAndGivesTheRestBack) {
    PlaybackQueue queue(kPlaybackFormat, log.handler(), os::RunLoop::main());
    queue.setRunningListener(log.listener());
    // This reference is used again after another allocateBuffer(), so the queue must keep the
    // buffers it owns at fixed addresses.
    auto& first = enqueueRamp(queue, 800);  // 100 ms
    enqueueRamp(queue, 800);
    ASSERT_EQ(queue.start(), AudioStatus::Ok);
    advance(0.025);
    queue.stop(PlaybackQueue::StopMode::Immediately);

    EXPECT_FALSE(queue.isRunning());
    EXPECT_EQ(queue.queuedCount(), 0u);
    // 25 ms at 8000 Hz is 200 frames, or 400 of the first buffer's 1600 bytes. The second buffer
    // leaves no trace in the output.
    EXPECT_EQ(AudioOutput::shared().bytesPlayed(), std::vector<std::uint8_t>(sent_.begin(), sent_.begin() + 400))
        << "25 ms of the first buffer";
    advance(1.0);
    EXPECT_TRUE(log.done().empty()) << "dropped buffers are not reported";
    EXPECT_EQ(log.running(), (std::vector<bool>{true, false}));
    EXPECT_EQ(queue.enqueue(first), AudioStatus::Ok) << "a dropped buffer is the caller's again";
}

TEST_F(PlaybackQueueTest, StoppingAfterDrainingPlaysWhatIsQueuedThenStops) {
    PlaybackQueue queue(kPlaybackFormat, log.handler(), os::RunLoop::main());
    queue.setRunningListener(log.listener());
    enqueueRamp(queue, 800);
    enqueueRamp(queue, 400);
    ASSERT_EQ(queue.start(), AudioStatus::Ok);
    // This stop returns at once and leaves the queue running. The end comes when the queued 100 ms
    // and 50 ms have played, so the check at 0.1 s still finds it running.
    queue.stop(PlaybackQueue::StopMode::AfterDraining);
    EXPECT_TRUE(queue.isRunning());
    advance(0.1);
    EXPECT_TRUE(queue.isRunning());
    advance(0.05);
    EXPECT_FALSE(queue.isRunning());
    EXPECT_EQ(log.done(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(log.running(), (std::vector<bool>{true, false}));
    EXPECT_EQ(AudioOutput::shared().bytesPlayed(), sent_);
}

TEST_F(PlaybackQueueTest, SoundIsFiledUnderTheRouteItPlayedThroughWithItsVolume) {
    PlaybackQueue queue(kPlaybackFormat, log.handler(), os::RunLoop::main());
    queue.setVolume(1.5f);
    // Volume is limited to 1.0, so 1.5 is cut rather than refused.
    EXPECT_EQ(queue.volume(), 1.0f);
    queue.setVolume(0.5f);
    ASSERT_EQ(queue.start(), AudioStatus::Ok);
    // Each buffer lasts 50 ms, the same as the advance after it, so the route changes exactly
    // between two buffers and no buffer is split.
    enqueueRamp(queue, 400);
    advance(0.05);
    AudioSession::shared().setCategory(AudioCategory::PlayAndRecord);
    enqueueRamp(queue, 400);
    advance(0.05);
    AudioSession::shared().plugInHeadphones();
    enqueueRamp(queue, 400);
    advance(0.05);

    const auto played = AudioOutput::shared().played();
    // The buffers follow each other without a pause but are not joined, because each was heard
    // through another port.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].port, "Speaker");
    EXPECT_EQ(played[1].port, "Receiver");
    EXPECT_EQ(played[2].port, "Headphones");
    EXPECT_EQ(played[2].volume, 0.5f);
    // 400 frames are 800 bytes, so the second buffer covers bytes 800 to 1600 of everything sent.
    EXPECT_EQ(AudioOutput::shared().bytesPlayed("Receiver"),
              std::vector<std::uint8_t>(sent_.begin() + 800, sent_.begin() + 1600));
}

TEST_F(PlaybackQueueTest, EnqueueRefusesBuffersThatCannotPlay) {
    PlaybackQueue queue(kPlaybackFormat, log.handler(), os::RunLoop::main());
    PlaybackQueue other(kPlaybackFormat, log.handler(), os::RunLoop::main());
    auto& buffer = queue.allocateBuffer(100);
    EXPECT_EQ(queue.enqueue(buffer), AudioStatus::BufferEmpty);
    buffer.byteSize = 101;
    EXPECT_EQ(queue.enqueue(buffer), AudioStatus::BufferTooLarge);
    buffer.byteSize = 100;
    // A buffer belongs to the queue that allocated it. The refusals up to here leave it with the
    // caller, as the next enqueue succeeds.
    EXPECT_EQ(other.enqueue(buffer), AudioStatus::UnknownBuffer);
    EXPECT_EQ(queue.enqueue(buffer), AudioStatus::Ok);
    // The queue was not started, so the buffer is still waiting and cannot be queued a second
    // time.
    EXPECT_EQ(queue.enqueue(buffer), AudioStatus::BufferInUse);
    EXPECT_EQ(queue.allocateBuffer(10).index(), 1u);
}

TEST_F(PlaybackQueueTest, ADeviceThatWillNotStartIsReported) {
    AudioOutput::shared().setStartStatus(AudioStatus::DeviceFailure);
    PlaybackQueue queue(kPlaybackFormat, log.handler());
    enqueueRamp(queue, 100);
    EXPECT_EQ(queue.start(), AudioStatus::DeviceFailure);
    EXPECT_FALSE(queue.isRunning());
    AudioOutput::shared().setStartStatus(AudioStatus::Ok);
    // The failed start leaves the queue usable: the same object starts once the device works
    // again.
    EXPECT_EQ(queue.start(), AudioStatus::Ok);
}

TEST_F(PlaybackQueueTest, NoCallbackComesAfterTheQueueIsGone) {
    // Atomic because the handler counts on the queue's thread while this one reads. It is declared
    // outside the block so that it outlives the queue.
    std::atomic<int> calls = 0;
    {
        PlaybackQueue queue(kPlaybackFormat, [&calls](PlaybackBuffer&) { ++calls; });
        enqueueRamp(queue, 100);
        enqueueRamp(queue, 100);
        ASSERT_EQ(queue.start(), AudioStatus::Ok);
        // 12.5 ms is exactly the first buffer's 100 frames. The queue is destroyed with the second
        // buffer still at its first frame, so only 200 bytes were heard.
        clock().advance(0.0125);
        ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    }
    // The queue's destructor joined its thread: nothing of it is left that could call, however long one
    // waits.
    clock().advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(playedBytes(), 200u) << "the second buffer had not begun";
}

}  // namespace
}  // namespace av::test
