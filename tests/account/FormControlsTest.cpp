/*
 * Checks the building blocks of the account forms by themselves: the input row in its variants,
 * the login button and the join card. A control is built with a fixed frame and its geometry or
 * state read back; where touches or typing matter, the row first goes into a UiDriver window. Font
 * size and line spacing depend on the shared main screen, so those tests set its size before they
 * build the control.
 */
#include <gtest/gtest.h>

#include "account/JoinClassButton.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca::test {
namespace {

class FormControlsTest : public UiFixture {
  protected:
    static constexpr ui::Rect kRow{0, 0, 300, 50};
};

TEST_F(FormControlsTest, PasswordEyeTogglesSecureEntry) {
    auto row = LoginTextView::createPasswordTextViewWithFrame(kRow);
    ASSERT_TRUE(row->textField()->isSecureTextEntry());
    EXPECT_TRUE(row->topLine()->isHidden());

    row->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(row->rightButton()->isSelected());
    EXPECT_FALSE(row->textField()->isSecureTextEntry());

    row->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(row->rightButton()->isSelected());
    EXPECT_TRUE(row->textField()->isSecureTextEntry());
}

TEST_F(FormControlsTest, RowGeometryFollowsIconAndButton) {
    // Icon 15..39, separator at 54..54.5, field from 64.5; the button is 24 wide plus a 10 point gap.
    struct Case {
        bool icon;
        bool button;
        double fieldX;
        double fieldWidth;
    };
    // With icon and button the field gets 300 - 64.5 - 34 = 201.5 points. Without the button a 10
    // point margin stays on the right, and without the icon the field starts at 15, where the icon
    // would have been, so the plain row gives 275.
    const Case cases[] = {
        {true, true, 64.5, 300 - 64.5 - 34},
        {true, false, 64.5, 300 - 64.5 - 10},
        {false, true, 15, 300 - 15 - 34},
        {false, false, 15, 300 - 15 - 10},
    };
    for (const Case& c : cases) {
        auto row = LoginTextView::initWithFrame_iconImage_buttonImage_selectedButtonImage_placeholder(
            kRow, c.icon ? ui::Image::named("Login_account") : nullptr,
            c.button ? ui::Image::named("Login_downList") : nullptr, nullptr, "hint");
        const ui::Rect field = row->textField()->frame();
        EXPECT_DOUBLE_EQ(field.minX(), c.fieldX) << c.icon << c.button;
        EXPECT_DOUBLE_EQ(field.width(), c.fieldWidth) << c.icon << c.button;
        EXPECT_EQ(row->icon()->isHidden(), !c.icon);
        EXPECT_EQ(row->rightButton()->isHidden(), !c.button);
        EXPECT_EQ(row->textField()->placeholder(), "hint");
    }
}

TEST_F(FormControlsTest, HidingTheIconTwiceMovesTheFieldOnce) {
    auto row = LoginTextView::createAccountTextViewWithFrame(kRow);
    row->setIsIconHidden(true);
    const ui::Rect once = row->textField()->frame();
    // The same value again must change nothing. Code that shifted the field relative to its
    // current place would move it a second time here.
    row->setIsIconHidden(true);
    EXPECT_EQ(row->textField()->frame(), once);
    row->setIsIconHidden(false);
    EXPECT_DOUBLE_EQ(row->textField()->frame().minX(), 64.5);
    EXPECT_DOUBLE_EQ(row->textField()->frame().width(), 300 - 64.5 - 34);

    row->setBottomLineHidden(true);
    EXPECT_TRUE(row->bottomLine()->isHidden());
}

TEST_F(FormControlsTest, CodeRowHasTheBorderedGetCodeButton) {
    auto row = LoginTextView::createCodeTextViewWithFrame(kRow);
    const auto& button = row->rightButton();
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->currentTitle(), "获取验证码");
    // The button's x is 215, which leaves 10 points to the right edge. The 95 taken off the field
    // below is the button's 75 plus a gap of 10 on either side, so the field ends at 64.5 + 140.5
    // = 205.
    EXPECT_EQ(button->frame(), (ui::Rect{300 - 10 - 75, 10, 75, 30}));
    EXPECT_EQ(button->borderColor(), ui::Color::hex("62CE8F"));
    EXPECT_DOUBLE_EQ(row->textField()->frame().width(), 300 - 64.5 - 95);
    EXPECT_EQ(row->textField()->keyboardType(), ui::KeyboardType::NumberPad);
}

TEST_F(FormControlsTest, ChooserRowIsOneButtonAndOpensNoKeyboard) {
    auto row = LoginTextView::createSelectTextViewWithFrame(kRow);
    UiDriver driver;
    driver.window()->addSubview(row);

    ASSERT_TRUE(row->arrow());
    // The arrow is centred in the row, (50 - 13) / 2 = 18.5, and starts 10 points after the
    // button's end at 267.
    EXPECT_EQ(row->arrow()->frame(), (ui::Rect{277, 18.5, 8, 13}));
    EXPECT_EQ(row->rightButton()->frame(), (ui::Rect{0, 0, 267, 50}));
    // The chosen value ends at the button's right edge, 10 points before the arrow.
    row->rightButton()->setTitle("一年级1班");
    // The label's frame is read next, so the layout for the new title has to be done first.
    row->layoutIfNeeded();
    EXPECT_EQ(row->rightButton()->titleLabel()->frame().maxX(), 267);

    int taps = 0;
    row->rightButton()->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++taps; });
    EXPECT_TRUE(driver.tap(row->rightButton()));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(row->textField()->isFirstResponder());

    row->setIsHiddenArrow(true);
    EXPECT_TRUE(row->arrow()->isHidden());
}

TEST_F(FormControlsTest, ReturnKeyEndsEditing) {
    auto row = LoginTextView::createAccountTextViewWithFrame(kRow);
    UiDriver driver;
    driver.window()->addSubview(row);
    ASSERT_TRUE(driver.type(row->textField(), "13800000000"));
    ASSERT_TRUE(row->textField()->isFirstResponder());
    row->textField()->pressReturn();
    EXPECT_FALSE(row->textField()->isFirstResponder());
    EXPECT_EQ(row->text(), "13800000000");
}

TEST_F(FormControlsTest, ShortScreensUseTheSmallInputFont) {
    ui::Screen::main().set(320, 568);
    EXPECT_DOUBLE_EQ(LoginTextView::initWithFrame(kRow)->textField()->font().pointSize(), 14);
    // The screen object is shared, so it is reset before the second row is built, which then gets
    // the 17 point font.
    ui::Screen::main().reset();
    EXPECT_DOUBLE_EQ(LoginTextView::initWithFrame(kRow)->textField()->font().pointSize(), 17);
}

TEST_F(FormControlsTest, LoginButtonLook) {
    auto button = LoginButton::initWithFrame({20, 200, 280, 44});
    EXPECT_EQ(button->titleColor(ui::ControlState::Normal), ui::Color::white());
    EXPECT_DOUBLE_EQ(button->titleLabel()->font().pointSize(), 20);
    ASSERT_TRUE(button->backgroundImage(ui::ControlState::Normal));
}

TEST_F(FormControlsTest, JoinCardTipSpacingDependsOnTheScreenMode) {
    const std::string tip = "如果您已经知道班级编号，可以直接输入班级编号加入班级，方便快捷";
    struct Case {
        double width, height, scale, spacing;
    };
    // The first and last cases share the size 320 by 480 and differ in scale alone, so the narrow
    // spacing needs both the small size and scale 2.
    for (const Case& c : {Case{320, 480, 2, 1}, Case{375, 667, 2, 5}, Case{320, 480, 1, 5}}) {
        ui::Screen::main().set(c.width, c.height, c.scale);
        auto card = JoinClassButton::initWithFrame({10, 10, 300, 80});
        card->setTitle("输入班级编号");
        card->setTip(tip);
        const auto& text = card->tipLabel()->attributedText();
        ASSERT_TRUE(text);
        ASSERT_TRUE(text->attributesAt(0).paragraphStyle);
        EXPECT_DOUBLE_EQ(text->attributesAt(0).paragraphStyle->lineSpacing, c.spacing);
        const double titleBottom = card->titleLabel()->frame().maxY();
        EXPECT_DOUBLE_EQ(card->tipLabel()->center().y, titleBottom + (80 - titleBottom - 15) / 2);
        EXPECT_GT(card->tipLabel()->frame().height(), 10);
    }
}

}  // namespace
}  // namespace lumesca::test
