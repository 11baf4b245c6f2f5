/*
 * Plays a short FLV clip from a local server in the video screen and checks its controls, seeking,
 * hiding and shutdown, and what the notification tool logs. Each screen is created by class name
 * and presented from a plain view controller, then driven by taps, by touches or by calling its
 * handlers. Time on the main loop moves when a test advances it, while loading and decoding take
 * real time. Checks on the picture therefore wait for a condition instead of assuming that an
 * advance was enough.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/AccountScope.h"
#include "media/IJKNotificationTool.h"
#include "media/IJKPlayerController.h"
#include "platform/av/VideoPlayer.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Control.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "screens/VideoPlayerEntry.h"
#include "support/AvState.h"
#include "support/FlvClip.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/RealTimeWait.h"
#include "support/ScratchDirectory.h"
#include "support/SilentServer.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca::test {
namespace {

class IJKPlayerControllerTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        clip = makeFlvClip(scratch / "clip.flv");
        // A fatal failure in SetUp keeps the test body from running, so no test plays an empty
        // clip.
        ASSERT_FALSE(clip.bytes.empty());
        // The handler reads the clip through `this`. The server is declared after the clip and is
        // therefore destroyed before it.
        server.on("GET", "/clip.flv", [this](const LoopbackRequest&) {
            return LoopbackResponse{200, clip.bytes, "video/x-flv"};
        });
        driver.setRoot(presenter);
    }

    // Opens the player by class name, as the web pages do, and lets the presentation finish.
    std::shared_ptr<IJKPlayerController> open(const std::string& url, const std::string& title = "第一课") {
        const auto entry = ui::ClassRegistry::shared().create<VideoPlayerEntry>("IJKPlayerController");
        // EXPECT with a null return, because ASSERT can't be used in a function that returns a
        // value. Callers assert on the result, which is also null when the presented screen is of
        // another class.
        EXPECT_TRUE(entry);
        if (!entry) {
            return nullptr;
        }
        entry->presentFromViewController_withTitle_url(presenter, title, url);
        // This half second also counts towards the five seconds after which the control layer
        // hides itself.
        advance(0.5);
        return std::dynamic_pointer_cast<IJKPlayerController>(presenter->presentedViewController());
    }

    // Runs what falls due on the main loop until `done` holds (real time capped).
    static bool waitUntil(const std::function<bool()>& done) { return runMainLoopUntil(done); }

    // Lets `seconds` pass on the main loop in small steps, waiting at each for the player to show the
    // picture that is due.
    void playFor(double seconds, IJKPlayerController& screen) {
        // Steps of 0.05 don't add up exactly, and a sum that lands a hair under `seconds` would
        // cost an extra step without the 1e-9.
        for (double moved = 0.0; moved < seconds - 1e-9; moved += 0.05) {
            advance(0.05);
            // Read once per step, so the wait has a fixed target. Pictures are 0.1 s apart, so the
            // one on screen may have started up to that much earlier. Once the video stops no
            // later picture will come, and the wait ends at once.
            const double due = screen.player()->currentPlaybackTime();
            waitUntil([&] { return !screen.player()->isPlaying() || shownSeconds(screen) >= due - 0.1; });
        }
    }

    // The time of the picture on screen, read back from its grey level (the clip's pictures get lighter by
    // 8 video levels a picture, from black), or -1 before the first.
    static double shownSeconds(const IJKPlayerController& screen) {
        const auto& image = screen.playerView()->image();
        if (!image || !image->bitmap()) {
            return -1.0;
        }
        // 219/255 turns the full-range grey back into video levels above black, the 8 turns levels
        // into a picture number, and the 10 turns that into seconds. Picture 3 is 24 levels up and
        // shows as grey 28: 28 * 219 / 255 / 8 is 3.006, which rounds to 3 and gives 0.3. The
        // scale ends after 27 pictures, enough for this clip of about two seconds.
        return std::round(image->bitmap()->at(10, 10).r * 219.0 / 255.0 / 8.0) / 10.0;
    }

    // A tap somewhere on the video, on the control layer while it shows.
    bool tapScreen(IJKPlayerController& screen) {
        // The control layer is as large as the screen, so its alpha decides which of the two views
        // can take the tap.
        return driver.tap(screen.backView()->alpha() > 0.0 ? screen.backView() : screen.playerView());
    }

    // Members are destroyed in reverse order, so this one outlasts the server, the presenter and
    // the driver.
    ScopedAvState avState;
    ScratchDirectory scratch{"lumesca-media"};
    FlvClip clip;
    LoopbackServer server;
    std::shared_ptr<ui::ViewController> presenter = ui::make<ui::ViewController>();
    UiDriver driver;
};

TEST_F(IJKPlayerControllerTest, TimesShowMinutesAndSecondsToTheNearestSecond) {
    // Rounding has to come before the split into minutes and seconds: 59.5 becomes 60 and shows
    // 01:00, not 00:60. There is no hours part, so 3599.6 shows 60:00. Negative times and NaN show
    // as zero.
    const std::pair<double, const char*> cases[] = {
        {3599.6, "60:00"}, {59.4, "00:59"}, {59.5, "01:00"}, {0.0, "00:00"}, {125.0, "02:05"},
        {-3.0, "00:00"},   {std::numeric_limits<double>::quiet_NaN(), "00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(ijkTimeText(seconds), text) << seconds;
    }
}

TEST_F(IJKPlayerControllerTest, OpensByNameFullScreenInLandscapeWithItsControlsLaidOut) {
    const auto screen = open(server.url("/clip.flv"), "城市频道");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->url(), server.url("/clip.flv"));
    EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::black());
    // Exactly the two landscape bits; an added portrait bit fails as well.
    EXPECT_EQ(static_cast<unsigned>(screen->supportedInterfaceOrientations()), (1u << 3) | (1u << 4));

    // Portrait 375 x 667 noted at creation: the landscape layer is 667 wide and 375 high.
    struct Frame {
        const char* name;
        std::shared_ptr<ui::View> view;
        ui::Rect frame;
    };
    // The title is centred, (667 - 400) / 2 = 133.5. The slider starts at 65 and is 502 wide, so
    // it ends at 567, where the time begins. Play button, slider and time share the centre line y
    // = 350.
    const Frame frames[] = {
        {"control layer", screen->backView(), {0, 0, 667, 375}},
        {"top bar", screen->topView(), {0, 0, 667, 40}},
        {"back button", screen->backButton(), {15, 0, 40, 40}},
        {"title", screen->titleLabel(), {133.5, 10, 400, 20}},
        {"play button", screen->playButton(), {15, 335, 30, 30}},
        {"time", screen->timeLabel(), {567, 340, 100, 20}},
        {"slider", screen->slider(), {65, 342.5, 502, 15}},
    };
    for (const auto& f : frames) {
        EXPECT_EQ(f.view->frame(), f.frame) << f.name;
    }
    EXPECT_EQ(screen->titleLabel()->text(), "城市频道");
    EXPECT_EQ(screen->timeLabel()->text(), "00:00/00:00");
    EXPECT_TRUE(driver.findByText("城市频道"));
}

TEST_F(IJKPlayerControllerTest, PlaysRefreshesTimeAndSliderAndSeeksWhereTheSliderIsLetGo) {
    const auto screen = open(server.url("/clip.flv"));
    ASSERT_TRUE(screen);
    // Comparing with 0.0 exactly works because shownSeconds returns rounded tenths, and -1 until a
    // picture is there. This also waits out the loading.
    ASSERT_TRUE(waitUntil([&] { return shownSeconds(*screen) == 0.0; })) << "autoplay shows the first picture";
    EXPECT_EQ(screen->playerView()->image()->bitmap()->width(), 64);

    playFor(1.0, *screen);
    EXPECT_EQ(screen->timeLabel()->text(), "00:01/00:02");
    // The tolerance is one picture of 0.1 s and a little for rounding. The slider's value gets a
    // wider one below, since between two refreshes it lags behind the video.
    EXPECT_NEAR(screen->slider()->maximumValue(), 2.0, 0.11);
    EXPECT_NEAR(screen->slider()->value(), 1.0, 0.51);

    // Calls the handlers directly, with setValue standing in for the drag; real touches are
    // covered by the next test.
    screen->sliderTouchDown(*screen->slider());
    screen->slider()->setValue(0.2);
    playFor(0.5, *screen);
    EXPECT_EQ(screen->slider()->value(), 0.2) << "the refresh leaves a dragged slider alone";
    screen->sliderTouchUpInside(*screen->slider());
    EXPECT_FALSE(screen->isSliderDragging());
    // The video was well past one second by now, so only a seek can bring such an early picture
    // back.
    ASSERT_TRUE(waitUntil([&] { return shownSeconds(*screen) <= 0.3; })) << "seeks back to 0.2 s";

    ASSERT_TRUE(driver.tap(screen->playButton()));
    EXPECT_FALSE(screen->player()->isPlaying());
    const double pausedAt = screen->player()->currentPlaybackTime();
    advance(1.0);
    EXPECT_EQ(screen->player()->currentPlaybackTime(), pausedAt);
    ASSERT_TRUE(driver.tap(screen->playButton()));
    EXPECT_TRUE(screen->player()->isPlaying());
}

TEST_F(IJKPlayerControllerTest, ADragLetGoOffTheSliderSeeksAndOneTheSystemTakesLetsTheSliderFollowAgain) {
    const auto screen = open(server.url("/clip.flv"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return shownSeconds(*screen) == 0.0; }));
    playFor(1.0, *screen);
    ASSERT_NEAR(screen->slider()->maximumValue(), 2.0, 0.11);
    ui::Finger finger(driver.window());
    const double width = screen->slider()->bounds().width();
    const double middle = screen->slider()->bounds().height() / 2;

    // Dragged back to 0.1 s and let go above the 15-point slider.
    auto held = finger.holdDown(screen->slider());
    ASSERT_TRUE(held);
    // 5% of the width of a slider that ends at about 2 s is 0.1 s.
    held->moveTo({width * 0.05, middle});
    // The finger leaves the slider before it lifts, so the touch ends outside. That must seek and
    // end the drag just as a lift inside does; otherwise the refresh would go on leaving the
    // slider alone.
    held->moveOff();
    held->lift();
    EXPECT_FALSE(screen->isSliderDragging());
    ASSERT_TRUE(waitUntil([&] { return shownSeconds(*screen) <= 0.3; })) << "seeks back to 0.1 s";
    // Also ends when the video does, so a slider that is stuck fails at the check below instead of
    // using up the wait.
    ASSERT_TRUE(test::advanceMainLoopUntil(
        [&] { return screen->slider()->value() > 0.3 || !screen->player()->isPlaying(); }, 0.05));
    EXPECT_GT(screen->slider()->value(), 0.3) << "the slider follows the video again";
    EXPECT_NEAR(screen->slider()->value(), screen->player()->currentPlaybackTime(), 0.51);

    // Dragged to the end, and the touch taken by the system: no seek, and the slider follows again.
    held = finger.holdDown(screen->slider());
    ASSERT_TRUE(held);
    held->moveTo({width, middle});
    held->cancel();
    EXPECT_FALSE(screen->isSliderDragging());
    // Still where the thumb was left, at the far end. With no seek the video is earlier than that,
    // so the first refresh has to pull the slider back.
    const double end = screen->slider()->value();
    ASSERT_TRUE(test::advanceMainLoopUntil(
        [&] { return screen->slider()->value() < end || !screen->player()->isPlaying(); }, 0.05));
    EXPECT_LT(screen->slider()->value(), end) << "the slider follows the video again";
    EXPECT_NEAR(screen->slider()->value(), screen->player()->currentPlaybackTime(), 0.51)
        << "the video plays on where it was, not from where the thumb was left";
}

TEST_F(IJKPlayerControllerTest, TheControlLayerHidesItselfAfterFiveSecondsAndTapsToggleIt) {
    const auto screen = open(server.url("/clip.flv"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->player()->isPlaying(); }));
    const auto layer = screen->backView();
    EXPECT_EQ(layer->alpha(), 1.0);

    advance(4.4);  // five seconds after the layer was made, with the presentation's half second
    EXPECT_EQ(layer->alpha(), 1.0);
    // 0.5 + 4.4 + 0.2 is 5.1 s, just after the hide has begun, so the tap that follows lands
    // during the fade.
    advance(0.2);
    ASSERT_TRUE(tapScreen(*screen));
    advance(0.5);
    EXPECT_EQ(layer->alpha(), 0.0) << "a tap during the fade does nothing";

    // A marker text that no refresh would write, so any write to the label shows up.
    screen->timeLabel()->setText("unchanged");
    screen->refreshPostion();
    EXPECT_EQ(screen->timeLabel()->text(), "unchanged") << "a hidden layer is not refreshed";

    ASSERT_TRUE(tapScreen(*screen));
    advance(0.5);
    EXPECT_EQ(layer->alpha(), 1.0);
    ASSERT_TRUE(tapScreen(*screen));
    advance(0.5);
    EXPECT_EQ(layer->alpha(), 0.0);
    // Twice the hiding delay, so a timer left over from the last showing would have fired by now.
    advance(10.0);
    EXPECT_EQ(layer->alpha(), 0.0) << "an explicit hide cancels the pending one";
}

// A video still playing when its account ends stops there instead of playing on for the next person.
TEST_F(IJKPlayerControllerTest, AVideoPlayingWhenTheAccountEndsShutsDown) {
    const auto screen = open(server.url("/clip.flv"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->player()->isPlaying(); }));
    // The checks follow without a turn of the main loop, so the player has to shut down within
    // this call.
    AccountScope::end();
    EXPECT_FALSE(screen->player()->isPlaying());
    EXPECT_EQ(screen->player()->playbackState(), av::VideoPlaybackState::Stopped);
    const double stoppedAt = screen->player()->currentPlaybackTime();
    advance(1.0);
    EXPECT_EQ(screen->player()->currentPlaybackTime(), stoppedAt);
}

TEST_F(IJKPlayerControllerTest, LeavingWhileLoadingShutsThePlayerDownAndTheToolLogsTheExit) {
    SilentServer silent;  // keeps the player loading
    LogCapture log;
    const auto screen = open(silent.url("/slow.flv"));
    ASSERT_TRUE(screen);
    std::weak_ptr<av::VideoPlayer> player = screen->player();
    ASSERT_TRUE(driver.tap(screen->backButton()));
    advance(0.5);
    EXPECT_FALSE(presenter->presentedViewController());
    // The finish notice can come later than the dismissal, so the log is waited for.
    ASSERT_TRUE(waitUntil([&] { return log.contains("moviePlayBackDidFinish: user exited: 2"); })) << log.text();
    // `screen` still owns the controller after the dismissal, which is why its player can be asked
    // here.
    EXPECT_FALSE(screen->player()->isPreparedToPlay());
}

TEST_F(IJKPlayerControllerTest, TheNotificationToolLogsStatesAndReasons) {
    LogCapture log;
    {
        // The tool listens from its construction to the end of this block. The notice posted after
        // the block must leave no line.
        IJKNotificationTool tool;
        auto& center = os::NotificationCenter::defaultCenter();
        // 0, 1 and 2 each have their own wording; 9 stands for a reason the tool does not know,
        // which it must still log with its number.
        for (const int reason : {0, 1, 2, 9}) {
            center.post(av::kVideoPlaybackDidFinishNotification, {{av::kVideoFinishReasonKey, reason}});
        }
        center.post(av::kVideoIsPreparedToPlayDidChangeNotification);
        // Posted without a player or a state, so the tool has to fall back to "other: 0".
        center.post(av::kVideoLoadStateDidChangeNotification);
    }
    os::NotificationCenter::defaultCenter().post(av::kVideoIsPreparedToPlayDidChangeNotification);
    for (const char* line : {"moviePlayBackDidFinish: ended: 0", "moviePlayBackDidFinish: error: 1",
                             "moviePlayBackDidFinish: user exited: 2", "moviePlayBackDidFinish: not recognised: 9",
                             "loadStateDidChange: other: 0"}) {
        EXPECT_TRUE(log.contains(line)) << line << "\n" << log.text();
    }
    std::size_t prepared = 0;
    for (const auto& line : log.lines()) {
        prepared += line.find("mediaIsPreparedToPlayDidChange") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(prepared, 1u) << "a released tool stops listening";
}

}  // namespace
}  // namespace lumesca::test
