/*
 * Checks the views that appear over a screen: alerts, action sheets and the progress box. The
 * alert tests pin down which index a button title gets, then follow an answer from the driver
 * through the handler and the delegate. A driver must exist before an alert is shown, since it
 * supplies the window. The progress box tests move time with advance(), so delays and fades are
 * stepped through exactly and the order of hide(), show() and advance() is what they test.
 */
#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

using OverlayTest = lumesca::test::UiFixture;

// Keeps both callbacks in one list, so a test can check their order as well as their indexes. The
// click also carries the alert's tag, as in "clicked 12:1".
class Listener : public ui::AlertDelegate {
  public:
    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override {
        events.push_back("clicked " + std::to_string(alert.tag()) + ":" + std::to_string(index));
    }
    void alertDidDismissWithButtonIndex(ui::Alert&, int index) override {
        events.push_back("dismissed " + std::to_string(index));
    }
    std::vector<std::string> events;
};

TEST_F(OverlayTest, AlertButtonsAreIndexedCancelFirst) {
    lumesca::test::UiDriver driver(ui::make<ui::ViewController>());
    auto alert =
        ui::make<ui::AlertView>("提示", "确定删除吗?", "取消", std::vector<std::string>{"删除", "稍后"});
    alert->setTag(12);
    auto listener = std::make_shared<Listener>();
    alert->setDelegate(listener);
    int handled = -1;
    alert->setHandler([&](ui::Alert&, int index) { handled = index; });
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "删除", "稍后"}));
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    ASSERT_TRUE(alert->show());
    EXPECT_EQ(driver.visibleAlert(), alert);
    EXPECT_NE(driver.findByText("删除"), nullptr);
    EXPECT_TRUE(driver.answerAlert("删除"));
    // Cancel takes index 0, so the first of the other titles is 1. The handler and both delegate
    // calls must agree on that number.
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"clicked 12:1", "dismissed 1"}));
    EXPECT_EQ(driver.visibleAlert(), nullptr);
    // An alert that has been answered refuses a further press, even on a valid index.
    EXPECT_FALSE(alert->pressButton(0));
}

TEST_F(OverlayTest, ActionSheetsPutCancelLastUnlessButtonsAreAddedLater) {
    auto full = ui::make<ui::ActionSheet>("选择", "取消", "删除", std::vector<std::string>{"拍照", "相册"});
    EXPECT_EQ(full->buttonTitles(), (std::vector<std::string>{"删除", "拍照", "相册", "取消"}));
    EXPECT_EQ(full->destructiveButtonIndex(), 0);
    EXPECT_EQ(full->cancelButtonIndex(), 3);

    // With no destructive title and no others, cancel is the only button and gets index 0. Buttons
    // added afterwards go behind it as 1 and 2, and cancel keeps its place.
    auto built = ui::make<ui::ActionSheet>("选择班级", "取消", std::nullopt, std::vector<std::string>{});
    built->addButton("一班");
    built->addButton("二班");
    EXPECT_EQ(built->cancelButtonIndex(), 0);
    EXPECT_EQ(built->indexOfButton("二班"), 2);

    auto root = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver(root);
    int chosen = -1;
    built->setHandler([&](ui::Alert&, int index) { chosen = index; });
    ASSERT_TRUE(built->showInView(root->view()));
    EXPECT_TRUE(driver.tapText("一班"));
    EXPECT_EQ(chosen, 1);
}

TEST_F(OverlayTest, AlertsNeedAWindowToShow) {
    // No driver is made here, so there is no window, and show() must report the failure and leave
    // the alert hidden.
    auto alert = ui::make<ui::AlertView>("t", "m", "OK", std::vector<std::string>{});
    EXPECT_FALSE(alert->show());
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(OverlayTest, HudCoversItsViewAndHidesItselfAfterTheDelay) {
    auto root = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver(root);
    auto button = ui::make<ui::Button>(ui::Rect{10, 100, 100, 40});
    button->setTitle("go");
    root->view()->addSubview(button);

    auto hud = ui::ProgressHUD::showAddedTo(root->view(), true);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setMode(ui::HUDMode::Text);
    hud->setLabelText("通讯失败，请检查网络是否正常！");
    hud->setMinSize({80, 30});
    // The delay comes first and the fade after it. The box therefore still covers the button
    // during the first second and leaves its superview only once kFadeDuration has passed too.
    hud->hide(true, 1.0);
    EXPECT_TRUE(hud->isAnimating());
    EXPECT_FALSE(driver.tap(button));  // covered
    EXPECT_NE(driver.findByText("通讯失败，请检查网络是否正常！"), nullptr);
    advance(1.0);
    EXPECT_EQ(hud->superview(), root->view());  // fading out
    advance(ui::ProgressHUD::kFadeDuration);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_TRUE(driver.tap(button));
}

TEST_F(OverlayTest, HidingForAViewTakesTheMostRecentHudFirst) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 320, 480});
    auto spinner = ui::ProgressHUD::showAddedTo(view, false);
    auto tip = ui::ProgressHUD::showAddedTo(view, false);
    EXPECT_EQ(ui::ProgressHUD::forView(view), tip);
    EXPECT_TRUE(ui::ProgressHUD::hideForView(view, true));
    // The newest box is still fading, yet it no longer counts: the lookup already gives the older
    // one, and hideAllForView() below counts only that one.
    EXPECT_EQ(ui::ProgressHUD::forView(view), spinner);
    EXPECT_EQ(ui::ProgressHUD::hideAllForView(view, false), 1u);
    // Long enough for the fade to end, so both boxes must have left the view.
    advance(1);
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_FALSE(ui::ProgressHUD::hideForView(view, false));
}

TEST_F(OverlayTest, HudBoxGrowsWithItsTextBeyondTheMinimum) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 320, 480});
    auto hud = ui::ProgressHUD::showAddedTo(view, false);
    hud->setMode(ui::HUDMode::Text);
    hud->setMinSize({80, 30});
    hud->setMargin(10);
    hud->setYOffset(150);
    hud->setLabelText("ok");
    const auto small = hud->boxFrame();
    // The height is 20 + 2 * 10 = 40, above the minimum of 30. The short word needs less than 80
    // points, so the minimum width holds.
    EXPECT_EQ(small.size, (ui::Size{80, 40}));  // a 20-point line plus the margins
    EXPECT_DOUBLE_EQ(small.midY(), 240 + 150);
    hud->setDetailsLabelText(std::string(200, 'x'));
    const auto large = hud->boxFrame();
    // The long text must wrap: the box becomes more than 80 points tall but no wider than the
    // view.
    EXPECT_GT(large.height(), small.height() * 2);
    EXPECT_LE(large.width(), 320);
}

TEST_F(OverlayTest, AHudShownAgainIgnoresAnEarlierDelayedHide) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 320, 480});
    auto hud = ui::ProgressHUD::showAddedTo(view, false);
    hud->hide(false, 10);
    advance(5);
    // The hide was due at 10 seconds and this is second 5. The next step goes on to 15, past that
    // moment, so the box would be gone if show() had not cancelled the pending hide.
    hud->show(false);
    advance(10);
    EXPECT_TRUE(hud->isShowing());
}

}  // namespace
