/*
 * Drives alerts through a test driver: a left-aligned alert built by hand, the ready-made alerts
 * of a helper, and a prompt that blocks its caller. The fixture puts a full-screen host view into
 * the driver's window, and the left-aligned alert lands on that host. Choices come back through a
 * delegate, a callback or a nested run loop, as indexes in which the cancel button is 0.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/ModalAlertDelegate.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "widgets/LeftAlignAlertView.h"
#include "widgets/UIAlertViewHelper.h"

namespace lumesca {
namespace {

class PressedButtons : public LeftAlignAlertViewDelegate {
  public:
    void leftAlertView_clickedButtonAtIndex(LeftAlignAlertView&, int index) override {
        pressed.push_back(index);
    }
    std::vector<int> pressed;
};

class AlertsTest : public test::ComponentFixture {
  protected:
    // The order matters: the host view goes into the driver's window, so the driver has to exist
    // first.
    void SetUp() override {
        ComponentFixture::SetUp();
        driver_ = std::make_unique<test::UiDriver>();
        host_ = ui::make<ui::View>(ui::Screen::main().bounds());
        driver_->window()->addSubview(host_);
    }

    // Measures the message as the alert is expected to: 13-point system font, wrapped at the
    // screen width less 100, cut to a whole number. The panel check builds on this height, so
    // another font or wrapping width in the view makes it fail.
    static double messageHeight(const std::string& message) {
        return FontSizeUtil::sizeOfString_withFont_withWidth(
                   message, ui::Font::system(13), static_cast<int>(ui::Screen::main().width() - 100))
            .height;
    }

    std::unique_ptr<test::UiDriver> driver_;
    std::shared_ptr<ui::View> host_;
    std::shared_ptr<PressedButtons> delegate_ = std::make_shared<PressedButtons>();
};

TEST_F(AlertsTest, TheLeftAlignedAlertLaysOutOneTwoOrAColumnOfButtons) {
    const std::string message = "本功能仅对Lumesca用户开放，暂无法体验，谢谢！";
    const double width = ui::Screen::main().width();
    struct Case {
        std::vector<std::string> others;
        double buttonsHeight;
    };
    // Two buttons share one 37-point row, so the first two cases have the same height; three extra
    // titles make four stacked buttons and 4 * 37 = 148.
    for (const auto& [others, buttonsHeight] :
         std::vector<Case>{{{}, 37}, {{"确定"}, 37}, {{"一", "二", "三"}, 4 * 37}}) {
        SCOPED_TRACE(others.size());
        auto alert = ui::make<LeftAlignAlertView>("提示", message, delegate_, "取消", others);
        const auto& buttons = alert->buttons();
        ASSERT_EQ(buttons.size(), others.size() + 1);
        EXPECT_EQ(alert->otherButtonNum(), static_cast<int>(others.size() + 1));
        EXPECT_NEAR(alert->viewBg()->bounds().height(), buttonsHeight + messageHeight(message) + 92, 1e-9);
        EXPECT_NEAR(alert->viewBg()->center().y, ui::Screen::main().height() / 2, 1e-9);
        for (std::size_t index = 0; index < buttons.size(); ++index) {
            EXPECT_EQ(buttons[index]->tag(), static_cast<int>(index));
            EXPECT_EQ(buttons[index]->currentTitleColor(), LeftAlignAlertView::buttonTitleColor());
        }
        EXPECT_EQ(buttons[0]->currentTitle(), "取消");
        if (buttons.size() == 2) {
            // Cancel on the left, the other on the right.
            EXPECT_TRUE(
                test::rectsNear(buttons[0]->frame(), {0, buttons[0]->frame().y(), width / 2 - 40, 37}));
            // Half of the width - 80 that a stacked button gets is width / 2 - 40, so the second
            // button starts where the first one ends.
            EXPECT_NEAR(buttons[1]->frame().x(), width / 2 - 40, 1e-9);
            EXPECT_EQ(buttons[1]->frame().y(), buttons[0]->frame().y());
        } else {
            // Stacked buttons run down from the cancel button, 6 points apart. With a lone cancel
            // button the loop body never runs.
            for (std::size_t index = 1; index < buttons.size(); ++index) {
                EXPECT_EQ(buttons[index]->frame().width(), width - 80);
                EXPECT_NEAR(buttons[index]->frame().y(), buttons[index - 1]->frame().maxY() + 6, 1e-9);
            }
        }
    }
}

TEST_F(AlertsTest, APressedButtonIsReportedToTheDelegateAndTheBlockThenTheAlertGoes) {
    auto alert = ui::make<LeftAlignAlertView>("提示", "确定删除吗？", delegate_, "取消",
                                              std::vector<std::string>{"删除"});
    std::vector<int> blockIndexes;
    alert->setButtonBlock([&blockIndexes](int index) { blockIndexes.push_back(index); });
    // addButtonWithTitle adds nothing here: it returns 0, and the count stays at the 2 buttons
    // made by the constructor, cancel included.
    EXPECT_EQ(alert->addButtonWithTitle("更多"), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "");
    EXPECT_EQ(alert->otherButtonNum(), 2);
    EXPECT_EQ(alert->labMessage()->textAlignment(), ui::TextAlignment::Center);
    alert->setTextAlignment(ui::TextAlignment::Left);
    EXPECT_EQ(alert->labMessage()->textAlignment(), ui::TextAlignment::Left);

    alert->show();
    EXPECT_EQ(alert->superview(), host_);
    ASSERT_TRUE(driver_->tapText("删除"));
    EXPECT_EQ(delegate_->pressed, std::vector<int>{1});
    EXPECT_EQ(blockIndexes, std::vector<int>{1});
    EXPECT_EQ(alert->superview(), nullptr);
}

TEST_F(AlertsTest, TheHelperAlertsShowNoTitleAndReportTheChosenButton) {
    std::vector<int> clicked;
    const auto alert = UIAlertViewHelper::showWithTitle_message_clickBlock(
        "不显示的标题", "确定退出吗？", [&clicked](int index) { clicked.push_back(index); });
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "确定退出吗？");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_FALSE(driver_->findByText("不显示的标题"));
    ASSERT_TRUE(driver_->answerAlert("确定"));
    EXPECT_EQ(clicked, std::vector<int>{1});

    // The returned alert isn't kept here, and the driver can still answer it. The choice is
    // appended to the same list, giving 1 and then 0.
    UIAlertViewHelper::showWithTitle_message_clickBlock("", "再问一次",
                                                        [&clicked](int index) { clicked.push_back(index); });
    ASSERT_TRUE(driver_->answerAlert("取消"));
    EXPECT_EQ(clicked, (std::vector<int>{1, 0}));

    int sure = 0;
    const auto single = UIAlertViewHelper::showWithTitle_message_sureBlock("", "已保存", [&sure] { ++sure; });
    EXPECT_EQ(single->buttonTitles(), std::vector<std::string>{"确定"});
    ASSERT_TRUE(driver_->answerAlert("确定"));
    EXPECT_EQ(sure, 1);
}

TEST_F(AlertsTest, ABlockingPromptReturnsTheButtonPressed) {
    auto alert = ui::make<ui::AlertView>("温馨提示", "确定吗？", "是", std::vector<std::string>{"否"});
    // The waiter becomes the delegate before the wait starts, since the press reaches it through
    // the alert. The answer is queued ahead of waitForChoice, because that call doesn't return
    // until there is a choice.
    const auto waiter = ModalAlertDelegate::initWithRunLoop(os::RunLoop::main());
    alert->setDelegate(waiter);
    ASSERT_TRUE(alert->show());
    // The person answers while the caller waits in the nested loop. Should the answer not reach the alert,
    // it is taken away, which ends the wait with the cancel index: the test fails instead of hanging.
    os::dispatch_main([this, alert] {
        if (!driver_->answerAlert("否")) {
            ADD_FAILURE() << "the prompt could not be answered";
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        }
    });
    waiter->waitForChoice();
    EXPECT_TRUE(waiter->hasChosen());
    // The cancel title comes first and counts as 0, so the extra title is 1.
    EXPECT_EQ(waiter->index(), 1);
}

}  // namespace
}  // namespace lumesca
