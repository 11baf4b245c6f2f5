/*
 * Drives two account notices through the UI: the screen that tells how to order by SMS, and the
 * popup shown while a registration is under review. The first test pushes the screen on a
 * navigation stack, reads the colours of its text by position and goes back. The second shows the
 * popup, changes the stored account behind it, then tries to close it in two ways. Both build a
 * driver on a root controller before anything is shown.
 */
#include <memory>

#include <gtest/gtest.h>

#include "account/LoginStatusAlertView.h"
#include "account/TipViewController.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "support/SandboxFixture.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

class OrderingTipTest : public test::UiFixture {
  protected:
    test::ScopedSandbox sandbox;
};

TEST_F(OrderingTipTest, TipScreenShowsTheSmsOrderWithTheCommandAndNumberInBlue) {
    // The stack needs a controller beneath the tip screen, or the back button at the end would
    // have nothing to return to.
    auto home = ui::make<ui::ViewController>();
    auto navigation = ui::make<ui::NavigationController>(home);
    test::UiDriver driver(navigation);
    auto tip = ui::ClassRegistry::shared().create<TipViewController>("TipViewController");
    ASSERT_TRUE(tip);
    navigation->pushViewController(tip, false);

    EXPECT_EQ(tip->title(), "支付提示");
    const auto& instruction = tip->instructionLabel();
    ASSERT_TRUE(instruction);
    EXPECT_EQ(instruction->text(), "请编辑手机短信jx发送到10581234");
    // The label keeps 15 points free on both sides: on a screen 320 wide it would be 290 wide.
    EXPECT_EQ(instruction->frame(), (ui::Rect{15, 144, ui::Screen::main().width() - 30, 30}));
    ASSERT_TRUE(instruction->attributedText());
    const auto& text = *instruction->attributedText();
    // "请编辑手机短信" is 7 units, "jx" 2, "发送到" 3, then the number.
    EXPECT_EQ(text.attributesAt(0).foregroundColor, ui::Color::black());
    // Positions 7 and 8 are the command, 9 to 11 the words between, and 12 to 19 the eight digits,
    // so both edges of each blue run are checked.
    EXPECT_EQ(text.attributesAt(7).foregroundColor, ui::Color::blue());
    EXPECT_EQ(text.attributesAt(8).foregroundColor, ui::Color::blue());
    EXPECT_EQ(text.attributesAt(9).foregroundColor, ui::Color::black());
    EXPECT_EQ(text.attributesAt(12).foregroundColor, ui::Color::blue());
    EXPECT_EQ(text.attributesAt(19).foregroundColor, ui::Color::blue());
    EXPECT_TRUE(driver.findByText("温馨提示:\n发送后，请随时关注手机短信回复内容"));

    tip->backBtnClicked();
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(OrderingTipTest, ReviewNoticeReadsTheAccountWhenTheDateIsSetAndClosesOnlyOnConfirm) {
    auto root = ui::make<ui::ViewController>();
    test::UiDriver driver(root);
    os::UserDefaults::standard()->setObject("account", "13800000001");

    const auto notice = LoginStatusAlertView::show_isTeacher("2026-12-01 08:00", false);
    // Changed after the popup was built: the account line below must still show the first number.
    os::UserDefaults::standard()->setObject("account", "13900000002");

    // Looks the label up anew on each call, and turns a missing tag into a readable mismatch
    // instead of a null dereference.
    const auto line = [&](int tag) {
        auto label = std::dynamic_pointer_cast<ui::Label>(notice->viewWithTag(tag));
        return label ? label->text() : std::string("<missing>");
    };
    EXPECT_EQ(line(LoginStatusAlertView::kRegisterTimeTag), "注册时间：2026-12-01 08:00");
    EXPECT_EQ(line(LoginStatusAlertView::kAccountTag), "注册账号：13800000001");
    EXPECT_EQ(line(LoginStatusAlertView::kSubmitTimeTag), "提交审核：2026-12-01 08:00");
    EXPECT_EQ(line(LoginStatusAlertView::kRoleTag), "账号角色：家长");
    notice->setIsTeacher(true);
    EXPECT_EQ(line(LoginStatusAlertView::kRoleTag), "账号角色：教师");

    const auto dimming = notice->superview();
    ASSERT_TRUE(dimming);
    EXPECT_EQ(dimming->frame().size, (ui::Size{ui::Screen::main().width(), ui::Screen::main().height()}));
    EXPECT_EQ(notice->center(), dimming->center());

    // A tap beside the popup must leave it open; the button is what takes the dimming view, and
    // the popup with it, off the screen.
    driver.tap(dimming);
    EXPECT_TRUE(dimming->superview());
    ASSERT_TRUE(driver.tapText("确定"));
    EXPECT_FALSE(dimming->superview());
}

}  // namespace
}  // namespace lumesca
