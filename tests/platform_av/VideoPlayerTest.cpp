/*
 * Drives a VideoPlayer against loopback servers and checks what it reports: notifications,
 * pictures, sound and the requests it sends. A test builds a player, calls prepareToPlay, then
 * moves the fixture's clock by hand and uses waitUntil to let the player's threads catch up. The
 * results gather in a VideoPlayerLog, fed by notification observers and a frame sink that both
 * point back at the log, so a log is made before its player and destroyed after it. Finish reasons
 * are compared as plain integers: 0 for reaching the end, 1 for an error, 2 for an exit by the
 * user.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "AvFixture.h"
#include "platform/av/AudioOutput.h"
#include "platform/av/VideoPlayer.h"
#include "platform/os/NotificationCenter.h"
#include "support/FlvClip.h"
#include "support/LoopbackServer.h"
#include "support/SilentServer.h"
#include "support/TestCertificateAuthority.h"

namespace av::test {
namespace {

using lumesca::test::LoopbackResponse;
using lumesca::test::LoopbackServer;
using lumesca::test::SilentServer;

// What a player told, gathered on the main loop and from its threads.
class VideoPlayerLog {
  public:
    // The callbacks do not look at which player posted, so a log counts for whichever players are
    // alive. Tests that run several players in turn have to finish with one before the next log
    // starts observing.
    VideoPlayerLog() {
        for (const char* name : {kVideoLoadStateDidChangeNotification, kVideoPlaybackDidFinishNotification,
                                 kVideoIsPreparedToPlayDidChangeNotification,
                                 kVideoPlaybackStateDidChangeNotification}) {
            tokens_.push_back(os::NotificationCenter::defaultCenter().observe(
                name, [this, name](const os::Notification& notification) {
                    std::lock_guard lock(mutex_);
                    ++counts_[name];
                    // Notifications without a reason are just counted. A finish that is reported
                    // twice leaves two entries here, which the tests catch by comparing the whole
                    // vector.
                    if (notification.userInfo.contains(kVideoFinishReasonKey)) {
                        finishes_.push_back(notification.userInfo[kVideoFinishReasonKey].get<int>());
                    }
                }));
        }
    }

    // The sink captures the log by address. It stamps each picture with the clock at delivery, so
    // a test can tell a picture shown early from one on time, and keeps the red of one pixel as a
    // cheap mark of which picture it was.
    VideoPlayer::FrameSink sink() {
        return [this](const img::Bitmap& frame, double seconds) {
            std::lock_guard lock(mutex_);
            frames_.push_back({seconds, os::now(), frame.width(), frame.height(), frame.at(10, 10).r});
        };
    }

    struct Frame {
        double seconds;
        os::Seconds shownAt;
        int width;
        int height;
        int grey;
    };
    // Returns a copy made under the lock, so a test can index and iterate it while the player goes
    // on adding pictures.
    std::vector<Frame> frames() const {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    std::size_t frameCount() const {
        std::lock_guard lock(mutex_);
        return frames_.size();
    }
    std::vector<int> finishes() const {
        std::lock_guard lock(mutex_);
        return finishes_;
    }
    int count(const char* name) const {
        std::lock_guard lock(mutex_);
        const auto found = counts_.find(name);
        return found == counts_.end() ? 0 : found->second;
    }

  private:
    mutable std::mutex mutex_;  // guards the fields below
    std::vector<Frame> frames_;
    std::vector<int> finishes_;
    std::map<std::string, int> counts_;
    // Declared last and so destroyed first, while the mutex and containers the callbacks use still
    // exist.
    std::vector<os::ObserverToken> tokens_;
};

class VideoPlayerTest : public AvFixture {
  protected:
    void SetUp() override {
        AvFixture::SetUp();
        clip = lumesca::test::makeFlvClip(scratch_ / "clip.flv");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
        // empty clip.
        ASSERT_FALSE(clip.bytes.empty());
        // The handler reads clip when a request comes in, so a test may replace clip before its
        // player connects. An absent Range is stored as an empty string, which keeps ranges.size()
        // equal to the number of requests.
        server.on("GET", "/clip.flv", [this](const lumesca::test::LoopbackRequest& request) {
            std::lock_guard lock(rangesMutex);
            ranges.push_back(request.header("Range").value_or(""));
            return LoopbackResponse{200, clip.bytes, "video/x-flv"};
        });
    }

    std::unique_ptr<VideoPlayer> makePlayer(const std::string& url, double timeout = 15.0) {
        VideoPlayerOptions options;
        options.readWriteTimeoutSeconds = timeout;
        auto player = std::make_unique<VideoPlayer>(url, options);
        // Set before the caller can start the player, so the first picture cannot be missed.
        player->setFrameSink(log.sink());
        return player;
    }

    // Moves the clock in small steps to `seconds` after now, letting the player keep up at each step.
    void playFor(double seconds, const VideoPlayer& player) {
        // The 1e-9 absorbs rounding in the repeated additions: for 0.3 s the loop makes six steps,
        // where a sum a hair below 0.3 would otherwise add a seventh.
        for (double moved = 0.0; moved < seconds - 1e-9; moved += 0.05) {
            clock().advance(0.05);
            const double position = player.currentPlaybackTime();
            // Pictures are 0.1 s apart, so the newest may lag the position by up to that much: at
            // 0.25 s the picture of 0.2 s is enough. The wait also ends when playback stops, since
            // no more pictures come then. A wait that runs out is not reported here; the caller's
            // own checks show it.
            waitUntil([&] {
                const auto frames = log.frames();
                return !player.isPlaying() || (!frames.empty() && frames.back().seconds >= position - 0.1);
            });
        }
    }

    lumesca::test::FlvClip clip;
    LoopbackServer server;
    std::mutex rangesMutex;
    std::vector<std::string> ranges;  // the Range field of each request, empty when absent
    VideoPlayerLog log;
};

TEST_F(VideoPlayerTest, AClipPreparesPlaysOnTheClockAndEndsWithItsPicturesAndSound) {
    auto player = makePlayer(server.url("/clip.flv"));
    player->setShouldAutoplay(true);
    // Taken before preparing, so playback cannot have begun earlier. A picture whose shownAt -
    // start is below its own timestamp was therefore shown too soon.
    const os::Seconds start = now();
    player->prepareToPlay();
    ASSERT_TRUE(waitUntil([&] { return log.count(kVideoIsPreparedToPlayDidChangeNotification) == 1; }));
    EXPECT_TRUE(player->isPreparedToPlay());
    // The tolerance is just over one picture interval, so a duration counted to the start of the
    // last picture, 1.9 s, passes too.
    EXPECT_NEAR(player->duration(), 2.0, 0.11);
    EXPECT_EQ(player->loadState(), kVideoLoadStatePlayable | kVideoLoadStatePlaythroughOK);
    EXPECT_TRUE(player->isPlaying()) << "autoplay";
    // The clock has not moved yet, so the picture at 0.0 is the one that is due.
    ASSERT_TRUE(waitUntil([&] { return log.frameCount() == 1; }));
    EXPECT_EQ(log.frames()[0].seconds, 0.0);

    // Runs past the 2 s of the clip, so that the end is reached and reported.
    playFor(2.2, *player);
    ASSERT_TRUE(waitUntil([&] { return !log.finishes().empty(); }));
    EXPECT_EQ(log.finishes(), std::vector<int>{0});
    EXPECT_EQ(player->playbackState(), VideoPlaybackState::Stopped);

    const auto frames = log.frames();
    // Ten pictures a second for 2 s; the exact count catches both dropped and repeated ones.
    ASSERT_EQ(frames.size(), 20u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i].seconds, 0.1 * static_cast<double>(i), 1e-6);
        EXPECT_GE(frames[i].shownAt - start + 1e-6, frames[i].seconds) << "picture " << i << " came early";
        EXPECT_EQ(frames[i].width, 64);
    }
    EXPECT_LT(frames[2].grey, frames[12].grey) << "the pictures are the clip's, in order";

    // More time passes so that sound still queued at the finish can play out. A sample takes two
    // bytes, hence the factor. The output is shared, so the full comparison relies on it holding
    // nothing from an earlier test.
    clock().advance(1.0);
    ASSERT_TRUE(waitUntil([&] { return AudioOutput::shared().bytesPlayed().size() >= clip.sound.size() * 2; }));
    EXPECT_EQ(pcmSamples(AudioOutput::shared().bytesPlayed()), clip.sound) << "every sample played, once, in order";
}

TEST_F(VideoPlayerTest, PausingHoldsTheClockAndSeekingJumpsThroughAByteRange) {
    // Replaces the clip before any request, so the same address now serves the 8 s file.
    clip = lumesca::test::makeFlvClip(scratch_ / "long.flv", {.seconds = 8.0});
    auto player = makePlayer(server.url("/clip.flv"));
    player->prepareToPlay();
    ASSERT_TRUE(waitUntil([&] { return player->isPreparedToPlay(); }));
    EXPECT_FALSE(player->isPlaying()) << "no autoplay";
    player->play();
    playFor(0.3, *player);
    player->pause();
    EXPECT_EQ(player->playbackState(), VideoPlaybackState::Paused);
    const double pausedAt = player->currentPlaybackTime();
    clock().advance(5.0);
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), pausedAt);

    player->setCurrentPlaybackTime(6.0);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->playbackState() == VideoPlaybackState::Playing; }));
    playFor(0.3, *player);
    ASSERT_TRUE(waitUntil([&] { return log.frames().back().seconds >= 6.0; }));
    for (const auto& frame : log.frames()) {
        // The lower bound of 5.9 leaves one picture interval before the target. A picture at 1.0,
        // say, would mean that the skipped stretch was shown.
        EXPECT_TRUE(frame.seconds <= 0.3 + 1e-6 || frame.seconds >= 5.9 - 1e-6)
            << "nothing between the pause and the seek target: " << frame.seconds;
    }
    // The seek target plus 0.3 s played, give or take one clock step of 0.05.
    EXPECT_NEAR(player->currentPlaybackTime(), 6.3, 0.051);

    // The count before the seek is the index of the next picture to arrive. The clock is not
    // advanced here, so the seek itself has to bring that picture.
    const std::size_t framesBefore = log.frameCount();
    player->setCurrentPlaybackTime(2.0);
    ASSERT_TRUE(waitUntil([&] { return log.frameCount() > framesBefore; }));
    // Up to half a second off is accepted, so a first picture at 1.5 passes.
    EXPECT_NEAR(log.frames()[framesBefore].seconds, 2.0, 0.51) << "from the key frame before the target";
    std::lock_guard lock(rangesMutex);
    ASSERT_EQ(ranges.size(), 2u) << "going back reads the file again";
    // A request without a Range was stored as empty and fails the prefix check, while "bytes=0-"
    // would ask for the file from its beginning.
    EXPECT_TRUE(ranges[1].starts_with("bytes=") && ranges[1] != "bytes=0-") << ranges[1];
    player->shutdown();
    runPending();
    EXPECT_EQ(log.finishes(), std::vector<int>{2}) << "user exited";
}

TEST_F(VideoPlayerTest, AddressesOutsideTheWebAndSilentServersEndInAnError) {
    // The local file is a real clip, so its refusal is down to the address and not to the content.
    std::ofstream(scratch_ / "local.flv", std::ios::binary) << clip.bytes;
    SilentServer silent;
    const std::string addresses[] = {
        "file://" + (scratch_ / "local.flv").string(),
        (scratch_ / "local.flv").string(),
        silent.url("/clip.flv"),
    };
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        VideoPlayerLog failing;
        // The silent server's case ends when the timeout does, so it is 0.3 s here instead of
        // makePlayer's 15.
        auto player = std::make_unique<VideoPlayer>(address, VideoPlayerOptions{.readWriteTimeoutSeconds = 0.3});
        player->setFrameSink(failing.sink());
        player->prepareToPlay();
        ASSERT_TRUE(waitUntil([&] { return !failing.finishes().empty(); }));
        EXPECT_EQ(failing.finishes(), std::vector<int>{1});
        EXPECT_FALSE(player->isPreparedToPlay());
        EXPECT_EQ(failing.frameCount(), 0u);
        // Destroying the player and running what is pending gives a late exit report its chance to
        // arrive; it would turn {1} into {1, 2}.
        player.reset();
        runPending();
        EXPECT_EQ(failing.finishes(), std::vector<int>{1}) << "a failed player does not also report an exit";
    }
}

TEST_F(VideoPlayerTest, HttpsVerifiesTheServerAgainstTheCertificateAuthorityGiven) {
    LoopbackServer secure(LoopbackServer::Scheme::Https);
    secure.on("GET", "/clip.flv", [this](const auto&) { return LoopbackResponse{200, clip.bytes, "video/x-flv"}; });
    struct Case {
        const char* name;
        std::filesystem::path authority;
        int finish;  // -1: prepares
    };
    // Both cases use the same server and clip, so the authority file alone decides the outcome. An
    // empty path stands for no file given.
    const Case cases[] = {
        {"the test authority", lumesca::test::TestCertificateAuthority::shared().certificateFile(), -1},
        {"the system's authorities alone", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VideoPlayerLog watched;
        auto player = std::make_unique<VideoPlayer>(secure.url("/clip.flv"),
                                                    VideoPlayerOptions{.certificateAuthorityFile = c.authority});
        player->prepareToPlay();
        // Waits for either outcome, so a wrong one fails at the comparison below and not by
        // running out of time.
        ASSERT_TRUE(waitUntil([&] { return player->isPreparedToPlay() || !watched.finishes().empty(); }));
        if (c.finish < 0) {
            EXPECT_TRUE(player->isPreparedToPlay());
        } else {
            EXPECT_EQ(watched.finishes(), std::vector<int>{c.finish});
        }
        // Brings in the last notifications while this case's log still exists, so the next case's
        // log does not count them.
        player.reset();
        runPending();
    }
}

TEST_F(VideoPlayerTest, ShuttingDownWhileLoadingReportsAUserExit) {
    SilentServer silent;
    auto player = makePlayer(silent.url("/clip.flv"));
    player->prepareToPlay();
    // The server gives no answer, so the player is still loading at this point. The default
    // timeout of 15 s leaves room for the exit to be reported before a timeout error could be.
    player->shutdown();
    ASSERT_TRUE(waitUntil([&] { return !log.finishes().empty(); }));
    EXPECT_EQ(log.finishes(), std::vector<int>{2});
    EXPECT_EQ(log.count(kVideoIsPreparedToPlayDidChangeNotification), 0);
}

}  // namespace
}  // namespace av::test
