/*
 * Looks up views on small test screens, touches them through a driver and compares the driver's
 * answers with what the views' handlers recorded. Each test builds a screen, hands it to a driver
 * and then searches or makes gestures. A gesture call returns a boolean, and the handlers
 * separately append to a list or raise a counter, so a gesture that claims success without
 * reaching its view is caught. The lists keep growing through a test, which makes the order of the
 * gesture calls part of the expected result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GestureScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewFinder.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

using lumesca::test::GestureScreen;
using UiDriverTest = lumesca::test::UiFixture;

TEST_F(UiDriverTest, FindsViewsByTextTagClassAndPath) {
    auto screen = ui::make<GestureScreen>();
    lumesca::test::UiDriver driver(screen);
    EXPECT_EQ(driver.findByTag(5), screen->card);
    EXPECT_EQ(driver.findByPath("card/caption"), driver.findByText("作业"));
    // A path names the ancestor first, so the same two names in reverse match nothing.
    EXPECT_EQ(driver.findByPath("caption/card"), nullptr);
    EXPECT_EQ(driver.findByClassName("Label"), driver.findByText("作业"));
    EXPECT_EQ(driver.find<ui::Label>(), driver.findByText("作业"));
    // Hiding the card also takes the caption inside it out of the text search, though the caption
    // itself was never hidden.
    screen->card->setHidden(true);
    EXPECT_EQ(driver.findByText("作业"), nullptr);
}

TEST_F(UiDriverTest, MakesEachGestureAPersonCanMake) {
    auto screen = ui::make<GestureScreen>();
    lumesca::test::UiDriver driver(screen);
    const auto caption = driver.findByText("作业");
    EXPECT_TRUE(driver.tap(caption));  // a label passes the tap to the card's recognizer
    // The refused swipe must leave no trace: the list below holds a single "swipe", from the left
    // one.
    EXPECT_FALSE(driver.swipe(screen->card, ui::SwipeDirection::Right));
    EXPECT_TRUE(driver.swipe(screen->card, ui::SwipeDirection::Left));
    // One long press adds two entries, "press" and then "release", so six accepted gestures make
    // seven events.
    EXPECT_TRUE(driver.longPress(screen->card, 1.0));
    EXPECT_TRUE(driver.pinch(screen->card, 2));
    EXPECT_FALSE(driver.drag(screen->card, ui::SwipeDirection::Right)) << "the card's pan refuses sideways";
    EXPECT_TRUE(driver.drag(screen->card, ui::SwipeDirection::Up));
    driver.shake();
    EXPECT_EQ(screen->events,
              (std::vector<std::string>{"tap", "swipe", "press", "release", "pinch", "drag", "shake"}));
    // Most of a screen's height, reported on the way.
    EXPECT_DOUBLE_EQ(screen->dragged.y, -0.6 * 667);
    // The upward drag must not drift sideways, so x is exactly zero while y is 0.6 of 667, about
    // 400 points, and negative because up is towards smaller y.
    EXPECT_DOUBLE_EQ(screen->dragged.x, 0);
}

TEST_F(UiDriverTest, AViewPartlyOffTheScreenIsTouchedWhereItShows) {
    auto screen = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver(screen);
    int presses = 0;
    // On a screen 375 points wide this button shows from x 300 to 375. The middle of that strip is
    // 75 / 2 = 37.5 across and 40 / 2 = 20 down, in the button's own coordinates.
    auto edge = ui::make<ui::Button>(ui::Rect{300, 100, 150, 40});
    edge->addAction(ui::ControlEvent::TouchUpInside, [&presses](ui::Control&) { ++presses; });
    // Starts at x 400, beyond the right edge, so no part of it can be touched. Its handler adds 10
    // rather than 1, so a stray press would show in the total as coming from this button.
    auto gone = ui::make<ui::Button>(ui::Rect{400, 200, 150, 40});
    gone->addAction(ui::ControlEvent::TouchUpInside, [&presses](ui::Control&) { presses += 10; });
    screen->view()->addSubview(edge);
    screen->view()->addSubview(gone);
    const ui::ViewFinder finder(driver.window());
    EXPECT_EQ(finder.touchPoint(edge), (ui::Point{37.5, 20})) << "the middle of its part on the screen";
    EXPECT_TRUE(driver.tap(edge));
    EXPECT_FALSE(driver.tap(gone));
    EXPECT_FALSE(finder.touchPoint(gone));
    EXPECT_EQ(presses, 1);
}

TEST_F(UiDriverTest, AButtonInsideAViewWithATapRecognizerTakesItsOwnTap) {
    auto screen = ui::make<GestureScreen>();
    lumesca::test::UiDriver driver(screen);
    auto share = ui::make<ui::Button>(ui::Rect{120, 10, 60, 30});
    share->setTitle("分享");
    int shared = 0;
    share->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++shared; });
    screen->card->addSubview(share);
    // The button joined the card after the screen was made, so pending layout is run before a
    // touch is aimed at its title label.
    screen->view()->layoutIfNeeded();

    EXPECT_TRUE(driver.tap(share->titleLabel())) << "a finger on the button's words";
    EXPECT_TRUE(driver.tap(share));
    EXPECT_EQ(shared, 2);
    EXPECT_TRUE(screen->events.empty()) << "the card's recognizer hears neither";
    EXPECT_TRUE(driver.tapText("作业"));
    EXPECT_EQ(screen->events, std::vector<std::string>{"tap"}) << "the card's own words still reach it";
}

// A chat picture's clear button answers a tap recognizer of its own: the finger's tap reaches it as a phone's
// does, the button seeing its touch begin and then cancelled, unless the recognizer leaves the touches to it
// or its delegate refuses to begin.
class TapRefusal : public ui::GestureRecognizerDelegate {
  public:
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return false; }
};

TEST_F(UiDriverTest, AControlsOwnTapRecognizerTakesTheFingersTap) {
    // Held outside the loop so that the delegate is alive for the tap on the refused recognizer.
    const auto refusal = std::make_shared<TapRefusal>();
    // One row sets how the recognizer and button are configured, and heard lists the expected
    // callbacks in order. With a cancelling recognizer "tap" comes before "cancel": the recognizer
    // acts first and the button then loses its touch.
    struct Case {
        const char* name;
        bool cancelsTouches;
        bool refused;
        bool enabled;
        std::vector<std::string> heard;
    };
    for (const auto& row : {
             Case{"the recognizer cancels the touch", true, false, true, {"down", "tap", "cancel"}},
             Case{"the recognizer leaves the touch", false, false, true, {"down", "tap", "up inside"}},
             Case{"the recognizer is refused", true, true, true, {"down", "up inside"}},
             Case{"a disabled button", true, false, false, {}},
         }) {
        SCOPED_TRACE(row.name);
        auto screen = ui::make<ui::ViewController>();
        lumesca::test::UiDriver driver(screen);
        auto picture = ui::make<ui::Button>(ui::Rect{20, 100, 120, 90});
        std::vector<std::string> heard;
        picture->addAction(ui::ControlEvent::TouchDown, [&heard](ui::Control&) { heard.push_back("down"); });
        picture->addAction(ui::ControlEvent::TouchUpInside,
                           [&heard](ui::Control&) { heard.push_back("up inside"); });
        picture->addAction(ui::ControlEvent::TouchCancel,
                           [&heard](ui::Control&) { heard.push_back("cancel"); });
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(&heard, [&heard](ui::GestureRecognizer&) { heard.push_back("tap"); });
        tap->setCancelsTouchesInView(row.cancelsTouches);
        if (row.refused) {
            tap->setDelegate(refusal);
        }
        picture->addGestureRecognizer(tap);
        picture->setEnabled(row.enabled);
        screen->view()->addSubview(picture);

        // The tap counts as delivered whenever the button is enabled, even with the recognizer
        // refused, because the button itself then takes the touch.
        EXPECT_EQ(driver.tap(picture), row.enabled);
        EXPECT_EQ(heard, row.heard);
    }
}

TEST_F(UiDriverTest, NothingReachesViewsUnderAHud) {
    auto screen = ui::make<GestureScreen>();
    lumesca::test::UiDriver driver(screen);
    // The HUD is added to the screen's view after the card, so it lies above it and takes the
    // touches aimed there.
    ui::ProgressHUD::showAddedTo(screen->view(), false);
    EXPECT_FALSE(driver.tap(screen->card));
    EXPECT_FALSE(driver.swipe(screen->card, ui::SwipeDirection::Left));
    EXPECT_TRUE(screen->events.empty());
    EXPECT_NE(driver.dump().find("ProgressHUD"), std::string::npos);
}

}  // namespace
