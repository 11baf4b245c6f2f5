/*
 * Exercises a dialog that asks for a short text, and a logout form of the same dialog, through a
 * recording owner and a test driver. One dialog object serves the different layouts: a creat call
 * arranges its parts, and then the Return key or a button sends the result to the owner. After
 * confirming or cancelling the text is empty again, while hiding the dialog is left to the owner.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "widgets/ApplyReasonView.h"

namespace lumesca {
namespace {

class DialogOwner : public ApplyReasonViewDelegate {
  public:
    void sureBtnActionApplyReasonViewDelegate_textViewContent(const std::shared_ptr<ui::Button>& button,
                                                              ui::TextView& textView) override {
        // The text is copied during the call, because the dialog empties its text view afterwards
        // and a later look would find nothing.
        confirmed.push_back(textView.text());
        confirmButtons.push_back(button);
    }
    void cancelBtnActionApplyReasonViewDelegate(const std::shared_ptr<ui::Button>&) override { ++cancelled; }
    std::vector<std::string> confirmed;
    std::vector<std::shared_ptr<ui::Button>> confirmButtons;
    int cancelled = 0;
};

class ApplyReasonViewTest : public test::ComponentFixture {
  protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        driver_ = std::make_unique<test::UiDriver>();
        dialog_ = ui::make<ApplyReasonView>(ui::Screen::main().bounds());
        dialog_->setDelegate(owner_);
        driver_->window()->addSubview(dialog_);
    }

    std::unique_ptr<test::UiDriver> driver_;
    std::shared_ptr<ApplyReasonView> dialog_;
    std::shared_ptr<DialogOwner> owner_ = std::make_shared<DialogOwner>();
};

TEST_F(ApplyReasonViewTest, ReturnConfirmsAtOnceWithoutAButtonAndWithoutALineBreak) {
    dialog_->creatSaveModelViewItem("请输入模板名称");
    const auto& input = dialog_->reasonContentTextView();
    EXPECT_EQ(input->returnKeyType(), ui::ReturnKeyType::Done);
    ASSERT_TRUE(driver_->type(input, "周末作业"));
    input->pressReturn();

    EXPECT_EQ(owner_->confirmed, std::vector<std::string>{"周末作业"});
    // A null button tells the owner that the Return key confirmed, not the button.
    EXPECT_EQ(owner_->confirmButtons, std::vector<std::shared_ptr<ui::Button>>{nullptr});
    EXPECT_EQ(input->text(), "");
    EXPECT_FALSE(input->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(ApplyReasonViewTest, ConfirmHandsOverTheTextThenEmptiesIt) {
    dialog_->creatSaveModelViewItem("请输群组名称");
    EXPECT_EQ(dialog_->invitationInfoLabel()->text(), "请输群组名称");
    ASSERT_TRUE(driver_->type(dialog_->reasonContentTextView(), "三年二班"));
    ASSERT_TRUE(driver_->tap(dialog_->sureBtn()));
    EXPECT_EQ(owner_->confirmed, std::vector<std::string>{"三年二班"});
    EXPECT_EQ(owner_->confirmButtons.front(), dialog_->sureBtn());
    EXPECT_EQ(dialog_->reasonContentTextView()->text(), "");

    // An empty text reaches the owner like any other; the dialog stays for the owner to hide.
    ASSERT_TRUE(driver_->tap(dialog_->sureBtn()));
    EXPECT_EQ(owner_->confirmed.back(), "");
    EXPECT_FALSE(dialog_->isHidden());
    EXPECT_TRUE(dialog_->superview());

    // Cancel throws the draft away, so the next use starts with an empty box just as it does after
    // confirming.
    ASSERT_TRUE(driver_->type(dialog_->reasonContentTextView(), "草稿"));
    ASSERT_TRUE(driver_->tap(dialog_->cancelBtn()));
    EXPECT_EQ(owner_->cancelled, 1);
    EXPECT_EQ(dialog_->reasonContentTextView()->text(), "");
}

TEST_F(ApplyReasonViewTest, PressingOutsideThePanelOnlyPutsTheKeyboardAway) {
    dialog_->creatSaveModelViewItem("请输入模板名称");
    ASSERT_TRUE(driver_->type(dialog_->reasonContentTextView(), "abc"));
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    // The touches go straight to the background button, near the screen corner. They end the
    // editing but must leave the draft as it is and tell the owner nothing.
    dialog_->backgroundBtn()->touchDown({5, 5});
    dialog_->backgroundBtn()->touchUp({5, 5});
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(dialog_->reasonContentTextView()->text(), "abc");
    EXPECT_TRUE(owner_->confirmed.empty());
    EXPECT_EQ(owner_->cancelled, 0);
}

TEST_F(ApplyReasonViewTest, TheLayoutsPlaceTheirParts) {
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();

    dialog_->creatApplyReasonViewItem();
    // The panel keeps 20 points free on either side. Its top is placed as if it were 300 high,
    // though it is 195: on a 667-point screen it starts at 183.5, not at the centred 236.
    const double panel = width - 40;
    EXPECT_TRUE(test::rectsNear(dialog_->backgroundView()->frame(), {20, (height - 300) / 2, panel, 195}));
    EXPECT_EQ(dialog_->invitationInfoLabel()->text(), "验证消息");
    EXPECT_TRUE(test::rectsNear(dialog_->reasonContentTextView()->frame(), {10, 35, panel - 20, 100}));
    // The two 110-point buttons leave panel - 220, split into three equal gaps. A 335-point panel
    // gives gaps of 38.33, with cancel at 38.33 and confirm at 335 - 38.33 - 110 = 186.67.
    EXPECT_TRUE(test::rectsNear(dialog_->cancelBtn()->frame(), {(panel - 220) / 3, 148, 110, 35}));
    EXPECT_TRUE(
        test::rectsNear(dialog_->sureBtn()->frame(), {panel - (panel - 220) / 3 - 110, 148, 110, 35}));

    dialog_->creatPhoneViewItem();
    EXPECT_EQ(dialog_->invitationInfoLabel()->text(), "请输入手机号码");
    EXPECT_EQ(dialog_->reasonContentTextView()->keyboardType(), ui::KeyboardType::NumberPad);
    // Panel height and button top both lose 60 points against the layout above (195 to 135, 148 to
    // 88), so the button still starts 47 points above the bottom edge.
    EXPECT_EQ(dialog_->backgroundView()->frame().height(), 135);
    EXPECT_EQ(dialog_->sureBtn()->frame().y(), 88);

    dialog_->creatLogoutViewItem();
    EXPECT_TRUE(
        test::rectsNear(dialog_->backgroundView()->frame(), {60, (height - 140) / 2, width - 120, 140}));
    EXPECT_EQ(dialog_->invitationInfoLabel()->text(), "提示");
    EXPECT_EQ(dialog_->remindContentLabel()->text(), "确定注销此账户");
    EXPECT_FALSE(dialog_->remindContentLabel()->isHidden());
    EXPECT_TRUE(dialog_->reasonContentTextView()->isHidden());
    // Logout stacks its buttons with cancel on top, unlike the side-by-side row of the first
    // layout.
    EXPECT_LT(dialog_->cancelBtn()->frame().y(), dialog_->sureBtn()->frame().y());
    EXPECT_EQ(dialog_->cancelBtn()->currentTitle(), "取消");
    EXPECT_EQ(dialog_->sureBtn()->currentTitleColor(), ui::Color::hex("#69D25C"));
    EXPECT_EQ(dialog_->sureBtn()->currentBackgroundImage(), nullptr);

    // Back to a layout with a text box: the logout parts go again.
    dialog_->creatSaveModelViewItem("请输入模板名称");
    EXPECT_FALSE(dialog_->reasonContentTextView()->isHidden());
    EXPECT_TRUE(dialog_->remindContentLabel()->isHidden());
    // The number pad of the phone layout must not carry over into a layout that takes a name.
    EXPECT_EQ(dialog_->reasonContentTextView()->keyboardType(), ui::KeyboardType::Default);
}

}  // namespace
}  // namespace lumesca
