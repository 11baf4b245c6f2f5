/*
 * Checks the sign-in bar and the free data overlay: where their parts sit, what each button runs
 * and when the views go away. The bar is built and added to the tab's view by addSignInBar, while
 * WebTrafficView::show finds its place in the window by itself. Using a button of the bar records
 * the day in a file that outlives the bar, so tests that use several bars delete it in between.
 * The expected frames are worked out for a screen of 375 by 667 points.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CampaignFixture.h"
#include "campaigns/MainEventManager.h"
#include "campaigns/SignInView.h"
#include "campaigns/WebTrafficView.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"

namespace lumesca::test {
namespace {

// Many sizes are thirds of a point, so the frames are compared with a small tolerance and not for
// equality.
void expectFrame(const ui::View& view, ui::Rect expected, const char* what) {
    const ui::Rect frame = view.frame();
    EXPECT_NEAR(frame.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(frame.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(frame.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(frame.height(), expected.height(), 1e-9) << what;
}

class EventOverlaysTest : public CampaignFixture {
  protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        logInAs("1001");
        setNow("2026-03-10 09:00:00");
        driver = std::make_unique<UiDriver>(ui::make<ui::ViewController>());
        tab = driver->topViewController();
    }

    // The bar as a home tab lays it: full width, right above the 49-point tab bar.
    std::shared_ptr<SignInView> addSignInBar(const std::string& days = "12") {
        const double width = ui::Screen::main().width();
        const double height = ui::Screen::main().height();
        // On the 667-point screen the top comes to 667 - 49 - 50 = 568.
        auto bar = SignInView::initWithFrame_title_tips({0, height - 49 - 50, width, 50},
                                                        "您已累计签到" + days + "天", "再签3天有惊喜");
        bar->setGoBlock([this] { ++goRuns; });
        tab->view()->addSubview(bar);
        return bar;
    }

    std::unique_ptr<UiDriver> driver;
    std::shared_ptr<ui::ViewController> tab;
    int goRuns = 0;
};

TEST_F(EventOverlaysTest, TheSignInBarIsLaidOutAboveTheTabBar) {
    const auto bar = addSignInBar();
    driver->runPending();

    EXPECT_EQ(bar->titleLabel()->text(), "您已累计签到12天");
    EXPECT_EQ(bar->tipsLabel()->text(), "再签3天有惊喜");
    EXPECT_EQ(bar->backgroundColor(), ui::Color::hex("#5ECA98"));
    // The icon is about 29.33 points high and centred in the 50-point bar, so its top is about
    // 10.33. The texts start at about 59.33 and the go button at about 291.67, which leaves the
    // labels some 222.33 points.
    const double icon = 88.0 / 3;
    const double iconTop = (50 - icon) / 2;
    const double textLeft = 20 + icon + 10;
    const double goLeft = 375 - 16 - 15 - 157.0 / 3;
    expectFrame(*bar->icon(), {20, iconTop, icon, icon}, "icon");
    // Each label is half the icon's height with 4 points between them, so starting 2 points above
    // the icon makes the pair end 2 points below it.
    expectFrame(*bar->titleLabel(), {textLeft, iconTop - 2, goLeft - 10 - textLeft, icon / 2}, "title");
    expectFrame(*bar->tipsLabel(), {textLeft, iconTop - 2 + icon / 2 + 4, goLeft - 10 - textLeft, icon / 2},
                "tips");
    expectFrame(*bar->goButton(), {goLeft, (50 - 67.0 / 3) / 2, 157.0 / 3, 67.0 / 3}, "go");
    expectFrame(*bar->closeButton(), {359, 0, 16, 16}, "close");
    EXPECT_EQ(bar->goButton()->currentTitle(), "去签到");

    bar->setTitle("您已累计签到13天");
    EXPECT_EQ(bar->titleLabel()->text(), "您已累计签到13天");
}

TEST_F(EventOverlaysTest, EitherButtonRecordsTheDayAndTakesTheBarAway) {
    struct Case {
        const char* button;
        int goRuns;
    };
    for (const Case c : {Case{"go", 1}, Case{"close", 0}}) {
        SCOPED_TRACE(c.button);
        // The first pass records the day, so without this the second would already count as
        // opened.
        std::filesystem::remove(MainEventManager::signInRecordPath());
        goRuns = 0;
        const auto bar = addSignInBar();
        ASSERT_FALSE(MainEventManager::isOpenedSignInViewToday());

        ASSERT_TRUE(driver->tap(std::string(c.button) == "go" ? bar->goButton() : bar->closeButton()));

        EXPECT_EQ(goRuns, c.goRuns);
        EXPECT_EQ(bar->superview(), nullptr);
        EXPECT_TRUE(MainEventManager::isOpenedSignInViewToday());
    }
}

TEST_F(EventOverlaysTest, TheRemoveNoticeTakesEveryBarAwayWithoutRecording) {
    const auto lower = addSignInBar("1");
    const auto upper = addSignInBar("2");

    // Both bars have the same frame and the later one lies on top, so only its button can be
    // touched.
    ASSERT_TRUE(driver->tap(upper->closeButton()));  // acting on the top one leaves the other
    EXPECT_EQ(upper->superview(), nullptr);
    EXPECT_NE(lower->superview(), nullptr);

    // Closing the upper bar recorded the day. With that record gone, the check after the notice
    // shows that the notice writes none.
    std::filesystem::remove(MainEventManager::signInRecordPath());
    os::NotificationCenter::defaultCenter().post(MainEventManager::kRemoveSignInNotification);
    EXPECT_EQ(lower->superview(), nullptr);
    EXPECT_FALSE(MainEventManager::isOpenedSignInViewToday());
    EXPECT_EQ(goRuns, 0);
}

TEST_F(EventOverlaysTest, ABarStopsListeningWhenItGoesAway) {
    const auto before =
        os::NotificationCenter::defaultCenter().observerCount(MainEventManager::kRemoveSignInNotification);
    {
        // The inner block releases the last reference held here, so the observer count afterwards
        // is that of a bar that no longer exists.
        const auto bar = addSignInBar();
        EXPECT_EQ(os::NotificationCenter::defaultCenter().observerCount(
                      MainEventManager::kRemoveSignInNotification),
                  before + 1);
        bar->removeFromSuperview();
    }
    EXPECT_EQ(
        os::NotificationCenter::defaultCenter().observerCount(MainEventManager::kRemoveSignInNotification),
        before);
    // Posted with the bar gone: the notice must not reach it, and the test passes if nothing
    // breaks.
    os::NotificationCenter::defaultCenter().post(MainEventManager::kRemoveSignInNotification);
}

TEST_F(EventOverlaysTest, TheFreeDataOverlayCoversTheWholeWindow) {
    const auto overlay = WebTrafficView::show();
    ASSERT_TRUE(overlay);
    // The overlay goes into the view of the top controller, not onto a view handed to it.
    EXPECT_EQ(overlay->superview(), tab->view());
    expectFrame(*overlay, {0, 0, 375, 667}, "overlay");
    ASSERT_TRUE(overlay->backgroundColor());
    EXPECT_EQ(overlay->backgroundColor()->alphaComponent(), 0.5);

    // The card is centred: (375 - 302) / 2 = 36.5 from the left and (667 - 320) / 2 = 173.5 from
    // the top.
    const double left = (375 - 302) / 2.0;
    const double top = (667 - 320) / 2.0;
    expectFrame(*overlay->eventImageView(), {left, top, 302, 320}, "picture");
    // The campaign's picture is the app's own: no file of it ships, and an empty card would leave the join
    // button floating on the dimmed screen.
    const auto picture = overlay->eventImageView()->image();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name(), "WebTrafficEvent");
    EXPECT_TRUE(picture->hasBitmap());
    // The join button is centred in the card and ends 20 points above its lower edge. The close
    // button's centre sits on the card's upper right corner, so half of it lies outside.
    expectFrame(*overlay->joinButton(), {left + (302 - 234) / 2.0, top + 320 - 20 - 40, 234, 40}, "join");
    expectFrame(*overlay->closeButton(), {left + 302 - 13, top - 13, 26, 26}, "close");
    EXPECT_EQ(overlay->joinButton()->currentBackgroundImage()->name(), "JoinEvent");
    EXPECT_EQ(overlay->closeButton()->currentBackgroundImage()->name(), "CloseWindow");
}

TEST_F(EventOverlaysTest, TheJoinButtonSaysWhatItDoes) {
    const auto overlay = WebTrafficView::show();
    ASSERT_TRUE(overlay);
    // Its picture carries the word: white characters on the button's green.
    const img::Bitmap button = ui::render(*overlay->joinButton(), 2);
    ASSERT_FALSE(button.empty());
    int written = 0;
    for (int y = 0; y < button.height(); ++y) {
        for (int x = 0; x < button.width(); ++x) {
            const img::Pixel pixel = button.at(x, y);
            // Only opaque pixels count, and 230 rather than 255 lets slightly tinted white
            // through.
            written += pixel.a == 255 && pixel.r > 230 && pixel.g > 230 && pixel.b > 230 ? 1 : 0;
        }
    }
    // Asks for more than one pixel in fifty, or 2 percent; multiplying avoids the rounding of an
    // integer division.
    EXPECT_GT(written * 50, button.width() * button.height()) << "a blank bar";
}

TEST_F(EventOverlaysTest, JoiningRunsTheBlockClosingDoesNot) {
    // Both buttons take the overlay away, so the counter is what tells them apart.
    for (const bool join : {true, false}) {
        SCOPED_TRACE(join ? "join" : "close");
        int joined = 0;
        const auto overlay = WebTrafficView::show();
        overlay->setJoinBlock([&joined] { ++joined; });

        ASSERT_TRUE(driver->tap(join ? overlay->joinButton() : overlay->closeButton()));

        EXPECT_EQ(joined, join ? 1 : 0);
        EXPECT_EQ(overlay->superview(), nullptr);
        EXPECT_FALSE(MainEventManager::isOpenedSignInViewToday());  // it records nothing
    }
    // Joining without a block only closes.
    const auto overlay = WebTrafficView::show();
    ASSERT_TRUE(driver->tap(overlay->joinButton()));
    EXPECT_EQ(overlay->superview(), nullptr);
}

TEST_F(EventOverlaysTest, WithoutAWindowTheOverlayIsMadeButNotShown) {
    // Both references are dropped so that no window is left for show to use. It still returns a
    // view, so a caller can set its block without checking for null.
    driver.reset();
    tab.reset();
    const auto overlay = WebTrafficView::show();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->superview(), nullptr);
}

}  // namespace
}  // namespace lumesca::test
