/*
 * Follows tips and spinners over a view through their whole life: how they stack, how large the
 * box is, and when they go. The helper adds progress HUDs as children of the given view, so
 * counting and reading the subviews shows what is on screen. Time moves only through advance(),
 * which makes the order of showing, waiting and removing exact. Tips end by their own duration,
 * whereas a spinner can be removed early or runs out after its lifetime.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

class PubllicMaskViewHelperTest : public test::UiFixture {
  protected:
    // Children are ordered from back to front, so a higher index lies on top. An index past the
    // end or a child that is not a HUD gives null instead of failing here.
    std::shared_ptr<ui::ProgressHUD> hudAt(std::size_t index) const {
        const auto& children = view->subviews();
        return index < children.size() ? std::dynamic_pointer_cast<ui::ProgressHUD>(children[index])
                                       : nullptr;
    }

    std::shared_ptr<ui::View> view = ui::make<ui::View>(ui::Rect{0, 0, 320, 480});
};

TEST_F(PubllicMaskViewHelperTest, TipsStackNewestOnTopAndEachVanishesAtItsOwnTime) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("请输入手机号", view, 3);
    advance(1);
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("密码错误", view, 1);

    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(hudAt(0)->detailsLabelText(), "请输入手机号");
    EXPECT_EQ(hudAt(1)->detailsLabelText(), "密码错误") << "the newer tip lies on top";
    EXPECT_EQ(hudAt(1)->mode(), ui::HUDMode::Text);
    EXPECT_EQ(hudAt(1)->minSize(), (ui::Size{80, 30}));
    EXPECT_EQ(hudAt(1)->margin(), 10);
    EXPECT_EQ(hudAt(1)->frame(), view->bounds()) << "a tip covers its view";

    // The clock now stands at 2 s plus one fade. The second tip was shown at 1 s for 1 s, so it
    // has just gone; the first is due at 3 s and must still be there.
    advance(1 + ui::ProgressHUD::kFadeDuration);
    ASSERT_EQ(view->subviews().size(), 1u) << "the second tip went after its 1 s and its fade";
    EXPECT_EQ(hudAt(0)->detailsLabelText(), "请输入手机号");

    advance(1);
    EXPECT_TRUE(view->subviews().empty()) << "the first tip went 3 s after it showed, plus its fade";
}

TEST_F(PubllicMaskViewHelperTest, ATipOfNoSecondsFadesInAndOutAtOnce) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("", view, 0);
    ASSERT_NE(hudAt(0), nullptr);
    EXPECT_EQ(hudAt(0)->boxFrame().size, (ui::Size{80, 30})) << "an empty text still shows the least box";
    // With no time to stay, a single fade duration covers the whole life of the tip.
    advance(ui::ProgressHUD::kFadeDuration);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(PubllicMaskViewHelperTest, ALongTipWrapsAndGrowsTheBox) {
    const std::string text = "您的账号已在其它设备登录，如非本人操作，请尽快修改密码，以免账号被他人使用";
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view, 1);
    const ui::Rect box = hudAt(0)->boxFrame();
    // The view is 320 wide, so the box may be at most 300.
    EXPECT_LE(box.width(), view->bounds().width() - 2 * 10) << "wrapped within the view less its margins";
    EXPECT_GT(box.height(), 30 + 12) << "more than one line";
}

TEST_F(PubllicMaskViewHelperTest, TheOffsetTipSitsBelowTheMiddleInABiggerBox) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration_withYOffset("已复制", view, 1, 100);
    const ui::Rect box = hudAt(0)->boxFrame();
    EXPECT_EQ(box.size, (ui::Size{80, 80}));
    // The view is 480 high, so its middle is at 240 and the box centre lands at 340. The offset
    // applies to the centre, not to the top edge.
    EXPECT_DOUBLE_EQ(box.midY(), 240 + 100);
}

TEST_F(PubllicMaskViewHelperTest, TheChatTipSitsInTheMiddleOfTheKeyWindowWhateverCentreItIsGiven) {
    // The driver has to come first: the call below takes no view, and the tip goes into this
    // driver's window.
    test::UiDriver driver(ui::make<ui::ViewController>());
    PubllicMaskViewHelper::showTipViewWith_WhenChattingWithCenter_withDuration("输入不能为空", 12.5, 1);
    // The tip is the window's last child, so it lies above the controller's view.
    const auto hud = std::dynamic_pointer_cast<ui::ProgressHUD>(driver.window()->subviews().back());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->detailsLabelText(), "输入不能为空");
    EXPECT_EQ(hud->minSize(), (ui::Size{100, 30}));
    EXPECT_EQ(hud->boxFrame().center(), driver.window()->bounds().center());
    EXPECT_NE(driver.findByText("输入不能为空"), nullptr);
}

TEST_F(PubllicMaskViewHelperTest, TheSpinnerGoesAfterAMinuteWhenNobodyRemovesIt) {
    PubllicMaskViewHelper::removeWaitingView(view);
    EXPECT_TRUE(view->subviews().empty()) << "nothing to remove";

    PubllicMaskViewHelper::showWaitingView(view);
    ASSERT_NE(hudAt(0), nullptr);
    EXPECT_EQ(hudAt(0)->mode(), ui::HUDMode::Indeterminate);
    EXPECT_EQ(hudAt(0)->minSize(), (ui::Size{80, 80}));
    // One second short of the lifetime the spinner must still be there. The next step completes
    // the lifetime and adds the fade, after which it is gone.
    advance(PubllicMaskViewHelper::kSpinnerLifetime - 1);
    EXPECT_EQ(view->subviews().size(), 1u);
    advance(1 + ui::ProgressHUD::kFadeDuration);
    EXPECT_TRUE(view->subviews().empty());
}

// Removing the waiting view takes the spinner, whichever of it and a tip came last, and the tip stays its
// own time.
TEST_F(PubllicMaskViewHelperTest, RemovingTheWaitingViewTakesTheSpinnerAndLeavesTheTipItsTime) {
    using Remove = void (*)(const std::shared_ptr<ui::View>&);
    struct Case {
        const char* name;
        bool tipFirst;
        Remove remove;
        // How far the clock must move before the removal shows: nothing for the immediate call,
        // one fade for the animated one.
        double fade;
    };
    const Case cases[] = {
        {"spinner, tip, remove", false, &PubllicMaskViewHelper::removeWaitingView, 0},
        {"tip, spinner, remove", true, &PubllicMaskViewHelper::removeWaitingView, 0},
        {"spinner, tip, fade out", false,
         [](const std::shared_ptr<ui::View>& parent) {
             // The animated removal takes a second argument, so the lambda fixes it to true and
             // gives the call the same signature as the immediate one.
             PubllicMaskViewHelper::hideView_animated(parent, true);
         },
         ui::ProgressHUD::kFadeDuration},
        {"tip, spinner, fade out", true,
         [](const std::shared_ptr<ui::View>& parent) {
             PubllicMaskViewHelper::hideView_animated(parent, true);
         },
         ui::ProgressHUD::kFadeDuration},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Thirty seconds is far longer than the fades before the checks, so a missing tip can only
        // mean that the removal took it.
        const auto tip = [this] {
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("网络异常", view, 30);
        };
        if (test.tipFirst) {
            tip();
        }
        PubllicMaskViewHelper::showWaitingView(view);
        if (!test.tipFirst) {
            tip();
        }
        ASSERT_EQ(view->subviews().size(), 2u) << "a spinner does not clear the tip";

        test.remove(view);
        advance(test.fade);
        ASSERT_EQ(view->subviews().size(), 1u);
        EXPECT_EQ(hudAt(0)->detailsLabelText(), "网络异常") << "the spinner went, the tip stays";

        // With the spinner gone, the tip is the only HUD left. A removal that took whichever HUD
        // came last would wrongly take it here.
        test.remove(view);
        advance(test.fade);
        EXPECT_EQ(view->subviews().size(), 1u) << "no spinner left to remove; the tip is not one";
        // The full duration is counted again from this point, which is enough whether or not fades
        // have already passed.
        advance(30 + ui::ProgressHUD::kFadeDuration);
        EXPECT_TRUE(view->subviews().empty()) << "the tip went at its own time";
    }
}

TEST_F(PubllicMaskViewHelperTest, FadingAViewOutTakesItAwayAfterASecond) {
    auto tip = ui::make<ui::View>(ui::Rect{10, 10, 100, 30});
    view->addSubview(tip);
    PubllicMaskViewHelper::removeCurrentTipView(tip);
    // The alpha reaches its final value at once, while the view stays a child until the fade is
    // over. A caller must not take an alpha of 0 to mean the view is detached.
    EXPECT_EQ(tip->alpha(), 0);
    EXPECT_EQ(tip->superview(), view);
    advance(PubllicMaskViewHelper::kFadeOutDuration);
    EXPECT_EQ(tip->superview(), nullptr);
}

}  // namespace
}  // namespace lumesca
