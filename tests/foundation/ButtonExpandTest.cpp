/*
 * Tests the button helpers: timed countdowns, click blocks and the creation functions. A countdown
 * test moves the manual clock by one second, then runs the main loop until the resulting title,
 * callback or state has arrived. Click tests send touches through the button, so its enabled state
 * and registered actions take part as they would for a real tap. The shared button is recreated
 * for each test, and one test releases it to check that a countdown does not own it.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ButtonCreate.h"
#include "foundation/ButtonExpand.h"
#include "platform/ui/Button.h"
#include "support/RealTimeWait.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

// The countdown ticks on a background queue driven by the manual clock; its steps come back to the main
// loop, so each check runs the main loop until the step has arrived.
class ButtonExpandTest : public test::UiFixture {
  protected:
    static bool runUntil(const std::function<bool()>& done) { return test::runMainLoopUntil(done); }

    // Presses and releases at the same point, which lies inside every button used here, so an
    // enabled button sees a complete tap.
    static void tap(ui::Button& button) {
        button.touchDown({1, 1});
        button.touchUp({1, 1});
    }

    std::shared_ptr<ui::Button> button_ = ui::make<ui::Button>(ui::Rect{0, 0, 120, 40});
};

TEST_F(ButtonExpandTest, AVerificationCodeButtonCountsDownSixtySecondsAndComesBack) {
    button_->setTitle("获取验证码");
    int taps = 0;
    ButtonExpand::setClick(*button_, [&taps] { ++taps; });

    ButtonExpand::countDownWithStartTime_waitTitleForward_backward(button_, 60, "还剩", "秒");
    // The button is disabled and selected as soon as the call returns, while the first title
    // arrives only once the main loop has run.
    EXPECT_FALSE(button_->isEnabled());
    EXPECT_TRUE(button_->isSelected());
    ASSERT_TRUE(runUntil([&] { return button_->title(ui::ControlState::Normal) == "还剩60秒"; }));

    // Each title must be seen before the clock moves again, so that no step is passed over
    // unnoticed. The loop covers 59 down to 1, as 60 was shown without any time passing.
    for (int remaining = 59; remaining >= 1; --remaining) {
        advance(1.0);
        const std::string expected = "还剩" + std::to_string(remaining) + "秒";
        ASSERT_TRUE(runUntil([&] { return button_->title(ui::ControlState::Normal) == expected; }))
            << expected;
        EXPECT_FALSE(button_->isEnabled());
        tap(*button_);
    }
    EXPECT_EQ(taps, 0);  // a disabled button takes no taps

    // This is the sixtieth second. It restores the title, the enabled state and the unselected
    // state, and the click block set before the countdown works again.
    advance(1.0);
    ASSERT_TRUE(runUntil([&] { return button_->isEnabled(); }));
    EXPECT_EQ(button_->title(ui::ControlState::Normal), "获取验证码");
    EXPECT_FALSE(button_->isSelected());
    tap(*button_);
    EXPECT_EQ(taps, 1);
}

TEST_F(ButtonExpandTest, ProgressSeesEachSecondOnceAndCompletionFollowsTheLast) {
    std::vector<std::string> events;
    ButtonExpand::countDownWithStartTime_progress_completion(
        3, [&events](std::int64_t remaining) { events.push_back(std::to_string(remaining)); },
        [&events] { events.push_back("done"); });
    ASSERT_TRUE(runUntil([&] { return events.size() == 1; }));
    // The value 3 is reported at once, then three one-second steps bring 2, 1 and the completion.
    // The event count therefore goes from one to four.
    for (std::size_t seen = 2; seen <= 4; ++seen) {
        advance(1.0);
        ASSERT_TRUE(runUntil([&] { return events.size() == seen; }));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"3", "2", "1", "done"}));
}

TEST_F(ButtonExpandTest, ANonPositiveCountCompletesAtOnce) {
    // Neither zero nor a negative count reports progress, and completion comes without moving the
    // clock.
    for (const std::int64_t seconds : {0, -4}) {
        int progress = 0;
        bool done = false;
        ButtonExpand::countDownWithStartTime_progress_completion(
            seconds, [&progress](std::int64_t) { ++progress; }, [&done] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(progress, 0);
    }
}

TEST_F(ButtonExpandTest, AButtonThatGoesAwayEndsOnlyItsOwnUpdates) {
    std::weak_ptr<ui::Button> watch = button_;
    ButtonExpand::countDownWithStartTime_waitTitleForward_backward(button_, 1, "重新发送(", "s)");
    // A second countdown started at the same moment ticks right behind the first.
    bool otherStarted = false;
    bool otherDone = false;
    ButtonExpand::countDownWithStartTime_progress_completion(
        1, [&otherStarted](std::int64_t) { otherStarted = true; }, [&otherDone] { otherDone = true; });
    // Both countdowns must have shown their first step before the button goes, so that only their
    // last steps remain.
    ASSERT_TRUE(
        runUntil([&] { return otherStarted && button_->title(ui::ControlState::Normal) == "重新发送(1s)"; }));
    // This drops the test's only owning reference. If the countdown kept one too, the weak pointer
    // would not expire.
    button_.reset();
    EXPECT_TRUE(watch.expired());  // the countdown does not hold the button

    advance(1.0);
    ASSERT_TRUE(runUntil([&] { return otherDone; }));  // the first one's last step found no button
}

TEST_F(ButtonExpandTest, AClickBlockReplacesTheLastAndCanBeRemoved) {
    std::vector<std::string> taps;
    EXPECT_FALSE(ButtonExpand::click(*button_));
    ButtonExpand::setClick(*button_, [&taps] { taps.push_back("first"); });
    ButtonExpand::setClick(*button_, [&taps] { taps.push_back("second"); });
    tap(*button_);
    EXPECT_EQ(taps, (std::vector<std::string>{"second"}));

    // The returned block can be called directly, outside any touch. The tap, this call and
    // buttonClick each add one entry, which gives three.
    const ButtonExpand::ClickBlock kept = ButtonExpand::click(*button_);
    ASSERT_TRUE(kept);
    kept();
    ButtonExpand::buttonClick(*button_);
    EXPECT_EQ(taps.size(), 3u);

    // Setting an empty block also removes the touch action from the button. After that, both a tap
    // and buttonClick do nothing.
    ButtonExpand::setClick(*button_, nullptr);
    tap(*button_);
    ButtonExpand::buttonClick(*button_);
    EXPECT_EQ(taps.size(), 3u);
    EXPECT_FALSE(ButtonExpand::click(*button_));
    EXPECT_FALSE(button_->hasActions(ui::ControlEvent::TouchUpInside));
}

TEST_F(ButtonExpandTest, CreatedButtonsCarryTheirLookAndAction) {
    int actions = 0;
    const auto countAction = [&actions](ui::Control&) { ++actions; };

    // The test object is passed as the target, and the same pointer is later used to remove the
    // action.
    const auto titled = ButtonCreate::createButtonWithFrame_Title_Target_Selector_Image(
        {1, 2, 80, 30}, "确定", this, countAction, "btn_bg");
    EXPECT_EQ(titled->buttonType(), ui::ButtonType::System);
    EXPECT_EQ(titled->frame(), (ui::Rect{1, 2, 80, 30}));
    EXPECT_EQ(titled->title(ui::ControlState::Normal), "确定");
    EXPECT_EQ(titled->backgroundImage(ui::ControlState::Normal)->name(), "btn_bg");

    const auto pictured = ButtonCreate::createButtonWithFrame_Target_Selector_Image_ImagePressed(
        {0, 0, 40, 40}, this, countAction, "icon", "icon_pressed");
    EXPECT_EQ(pictured->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(pictured->backgroundImage(ui::ControlState::Normal)->name(), "icon");
    EXPECT_EQ(pictured->backgroundImage(ui::ControlState::Highlighted)->name(), "icon_pressed");

    const auto plain =
        ButtonCreate::createButtonWithFrame_Title_Target_Selector({0, 0, 40, 40}, "取消", this, countAction);
    EXPECT_EQ(plain->currentTitle(), "取消");

    // One tap on each of the three buttons runs the shared action three times, whichever function
    // created them.
    for (const auto& button : {titled, pictured, plain}) {
        tap(*button);
    }
    EXPECT_EQ(actions, 3);
    // Removing by target alone is enough to detach the action, so the count stays at three.
    plain->removeTarget(this);
    tap(*plain);
    EXPECT_EQ(actions, 3);
}

}  // namespace
}  // namespace lumesca
