/*
 * Tests one alert class in its three forms, each made by its own init function: a message with one
 * or two buttons, a text input, and a list of rows with optional pictures. Many tests hand the
 * alert to present, which tags it, attaches the recorder and shows it, and then press something by
 * its text. The recorder turns callbacks into strings, so one comparison covers the kind and order
 * of events. Geometry is checked against a 375 by 667 screen and a panel 303 wide, and an alert
 * counts as shown while it has a superview.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SelectItem.h"

namespace lumesca {
namespace {

// Entries read kind, tag, index, as in "button 7:1". The text callback names no alert, so its
// entries carry the text alone, and an empty answer is recorded as "text " with nothing behind it.
class Recorder : public CommonAlertViewDelegate {
  public:
    void alertView_clickButtonWithIndex(CommonAlertView& alert, int index) override {
        events.push_back("button " + std::to_string(alert.tag()) + ":" + std::to_string(index));
    }
    void alertView_itemSelectWithIndex(CommonAlertView& alert, int index) override {
        events.push_back("row " + std::to_string(alert.tag()) + ":" + std::to_string(index));
    }
    void refreshTextWithStr(const std::string& text) override { events.push_back("text " + text); }

    std::vector<std::string> events;
};

class CommonAlertViewTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        driver = std::make_unique<test::UiDriver>(root);
    }

    // Shows the alert, tagged, reporting to the recorder.
    void present(const std::shared_ptr<CommonAlertView>& alert, int tag = 7) {
        alert->setTag(tag);
        alert->setDelegate(recorder);
        // A failed ASSERT in this helper ends only the helper, not the calling test, so the test
        // goes on to its own checks even when the alert didn't show.
        ASSERT_TRUE(alert->show());
        advance(0.25);
    }
    static bool isShown(const CommonAlertView& alert) { return alert.superview() != nullptr; }
    // Rows carry the tag 100 + index. The result is null when no such row exists, and the lookup
    // goes through the alert's own views, so it doesn't need the alert to be on screen.
    std::shared_ptr<SelectItem> row(const CommonAlertView& alert, int index) const {
        return std::dynamic_pointer_cast<SelectItem>(alert.scrollView()->viewWithTag(100 + index));
    }

    std::shared_ptr<ui::ViewController> root = ui::make<ui::ViewController>();
    std::unique_ptr<test::UiDriver> driver;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(CommonAlertViewTest, TheMessageFormReportsCancelAsZeroAndTheActionAsOne) {
    struct Case {
        std::optional<std::string> actionTitle;
        std::string pressed;
        std::string reported;
    };
    // Leaving out the action title gives a single button, which still reports 0. With two buttons
    // the index follows the one pressed: 0 for cancel, 1 for the action.
    for (const auto& press : {Case{std::nullopt, "知道了", "button 7:0"},
                              Case{"退出", "知道了", "button 7:0"}, Case{"退出", "退出", "button 7:1"}}) {
        recorder->events.clear();
        auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
            "提示", "确定退出当前账号吗?", "知道了", press.actionTitle);
        present(alert);
        ASSERT_TRUE(driver->tapText(press.pressed)) << driver->dump();
        EXPECT_EQ(recorder->events, std::vector<std::string>{press.reported});
        EXPECT_FALSE(isShown(*alert)) << "gone at the first press";
    }
}

TEST_F(CommonAlertViewTest, AnAlertOverAPresentedScreenShowsOverItAndLeavesWithIt) {
    auto presented = ui::make<ui::ViewController>();
    // The alert goes onto the view of the controller presented at the moment of show, not onto the
    // root that this screen covers.
    root->presentViewController(presented, false);
    auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "请选择照片", "确定",
                                                                                  std::nullopt);
    present(alert);
    EXPECT_EQ(alert->superview(), presented->view());
    ASSERT_TRUE(driver->tapText("确定")) << driver->dump();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"button 7:0"});

    auto second = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "要删除这张照片吗",
                                                                                   "取消", std::string("确定"));
    present(second, 8);
    // The second alert is never pressed. It disappears because the view it was laid on leaves the
    // window.
    presented->dismissViewController(false);
    EXPECT_FALSE(driver->findByText("要删除这张照片吗")) << "it went with the screen it covered";
    auto third = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "已发送", "好",
                                                                                  std::nullopt);
    present(third, 9);
    EXPECT_EQ(third->superview(), root->view()) << "with nothing presented, over the root";
}

TEST_F(CommonAlertViewTest, OneButtonSpansThePanelTwoSplitIt) {
    auto single = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "已发送", "好",
                                                                                   std::nullopt);
    // Button tags are 1000 + the reported index, so a lone button is 1000 and 1001 is missing. It
    // sits centred in the panel: 32 + 239 + 32 = 303.
    const auto only = std::dynamic_pointer_cast<ui::Button>(single->buttonView()->viewWithTag(1000));
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->frame(), (ui::Rect{32, 19, 239, 42}));
    EXPECT_EQ(only->backgroundColor(), ui::Color::hex("6ED56C"));
    EXPECT_EQ(single->buttonView()->viewWithTag(1001), nullptr);

    auto pair =
        CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "删除吗?", "取消", "删除");
    const auto cancel = std::dynamic_pointer_cast<ui::Button>(pair->buttonView()->viewWithTag(1000));
    const auto action = std::dynamic_pointer_cast<ui::Button>(pair->buttonView()->viewWithTag(1001));
    ASSERT_TRUE(cancel && action);
    // 16 + 127 + 16 = 159 is where the second button starts; it ends at 286, which leaves 17 of
    // the 303 points.
    EXPECT_EQ(cancel->frame(), (ui::Rect{16, 19, 127, 42}));
    EXPECT_EQ(cancel->backgroundColor(), ui::Color::hex("FFFFFF"));
    EXPECT_EQ(cancel->currentTitleColor(), ui::Color::hex("393C42"));
    EXPECT_EQ(action->frame(), (ui::Rect{159, 19, 127, 42}));
    EXPECT_EQ(action->currentTitle(), "删除");
}

TEST_F(CommonAlertViewTest, TheMessageBlockIsAtLeastSixtyHighAndALongMessageGrowsThePanel) {
    auto brief =
        CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "好", "确定", std::nullopt);
    EXPECT_EQ(brief->contentView()->frame().height(), 60);
    // The panel is 130 points above the message, the message block, and 80 below it for the
    // buttons: 130 + 60 + 80 = 270. Centred on the screen it starts at 36 and 198.5.
    EXPECT_EQ(brief->buttonView()->frame().y(), 130 + 60);
    EXPECT_EQ(brief->alertView()->frame(), (ui::Rect{(375 - 303) / 2.0, (667 - 270) / 2.0, 303, 270}));

    const std::string longText(60 * 3, 'a');  // several lines at 213 points
    auto wordy = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        "提示", "您的班级信息已更新，请重新登录后查看最新的班级与联系人。" + longText, "确定", std::nullopt);
    // The height isn't fixed here, as it depends on how the text wraps; panel and label are
    // checked relative to it. The label leaves 45 points on both sides: 45 + 213 + 45 = 303.
    const double height = wordy->contentView()->frame().height();
    EXPECT_GT(height, 60);
    EXPECT_EQ(wordy->alertView()->frame().height(), 130 + height + 80);
    EXPECT_EQ(wordy->contentLabel()->frame(), (ui::Rect{45, 5, 213, height}));

    EXPECT_EQ(wordy->contentLabel()->textAlignment(), ui::TextAlignment::Center);
    wordy->setIsCenter(false);
    EXPECT_EQ(wordy->contentLabel()->textAlignment(), ui::TextAlignment::Left);
}

TEST_F(CommonAlertViewTest, TheInputFormReportsTheTextOnlyFromTheActionButton) {
    auto cancelled = CommonAlertView::initWithTitle_PlaceHolder_CanCelButton_buttonTitle(
        "修改昵称", "小明妈妈", "取消", "确定");
    present(cancelled);
    EXPECT_TRUE(cancelled->isInputView());
    // The PlaceHolder argument becomes the starting text itself, not a hint that vanishes when
    // typing begins.
    EXPECT_EQ(cancelled->inputView()->text(), "小明妈妈");
    EXPECT_EQ(cancelled->alertView()->frame().height(), 265);
    ASSERT_TRUE(driver->tapText("取消"));
    EXPECT_TRUE(recorder->events.empty()) << "cancelling reports nothing";
    EXPECT_FALSE(isShown(*cancelled));

    auto edited = CommonAlertView::initWithTitle_PlaceHolder_CanCelButton_buttonTitle("修改昵称", "小明",
                                                                                      "取消", "确定");
    present(edited);
    ASSERT_TRUE(driver->type(edited->inputView(), "爸爸"));
    ASSERT_TRUE(driver->tapText("确定"));
    auto emptied =
        CommonAlertView::initWithTitle_PlaceHolder_CanCelButton_buttonTitle("修改昵称", "", "取消", "确定");
    present(emptied);
    ASSERT_TRUE(driver->tapText("确定"));
    // Typed characters are added behind the starting text, 小明 plus 爸爸. An empty box is still
    // reported, and the action button gives no separate button event in this form.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"text 小明爸爸", "text "}));
}

TEST_F(CommonAlertViewTest, ReturnInTheInputFormClosesTheKeyboardWithoutALineBreak) {
    auto alert =
        CommonAlertView::initWithTitle_PlaceHolder_CanCelButton_buttonTitle("备注", "张老师", "取消", "确定");
    present(alert);
    EXPECT_EQ(alert->inputView()->returnKeyType(), ui::ReturnKeyType::Done);
    // The tap gives the text view the focus and raises the keyboard; without it, the later checks
    // that the keyboard is gone would prove nothing.
    ASSERT_TRUE(driver->tap(alert->inputView()));
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    alert->inputView()->pressReturn();
    EXPECT_EQ(alert->inputView()->text(), "张老师");
    EXPECT_FALSE(alert->inputView()->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(CommonAlertViewTest, AListReportsThePressedRowAndClosesWithoutCheckingIt) {
    auto alert =
        CommonAlertView::initWithTitle_Images_Contents("选择角色", std::nullopt, {"老师", "家长", "学生"});
    EXPECT_EQ(alert->selectedIndex(), -1);
    EXPECT_EQ(alert->contentsCount(), 3);
    present(alert, 21);
    ASSERT_TRUE(driver->tapText("家长"));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"row 21:1"});
    EXPECT_FALSE(isShown(*alert));
    // Pressing a row reports it but doesn't mark it; setSelectedIndex does the marking. The row
    // can still be read because the test holds the closed alert.
    EXPECT_FALSE(row(*alert, 1)->isSelected());
}

TEST_F(CommonAlertViewTest, TheSelectedIndexChecksOneRowAndTheLastRowHasNoSeparator) {
    auto alert = CommonAlertView::initWithTitle_Images_Contents("选择年级", std::nullopt,
                                                                {"一年级", "二年级", "三年级"});
    const auto checked = [&] {
        std::vector<std::string> marks;
        for (int index = 0; index < 3; ++index) {
            marks.push_back(row(*alert, index)->currentImage()->name());
        }
        return marks;
    };
    EXPECT_EQ(checked(), (std::vector<std::string>{"C_Select_off", "C_Select_off", "C_Select_off"}));
    // Indexes outside 0 to 2 are ignored, so neither -1 nor 7 checks a row.
    alert->setSelectedIndex(-1);
    alert->setSelectedIndex(7);
    EXPECT_EQ(checked(), (std::vector<std::string>{"C_Select_off", "C_Select_off", "C_Select_off"}));
    alert->setSelectedIndex(2);
    EXPECT_EQ(checked(), (std::vector<std::string>{"C_Select_off", "C_Select_off", "C_Select_on"}));
    EXPECT_EQ(alert->selectedIndex(), 2);

    EXPECT_FALSE(row(*alert, 0)->sepLine()->isHidden());
    EXPECT_FALSE(row(*alert, 1)->sepLine()->isHidden());
    EXPECT_TRUE(row(*alert, 2)->sepLine()->isHidden());
}

TEST_F(CommonAlertViewTest, RowPicturesFollowTheListOfNames) {
    struct Case {
        std::optional<std::vector<std::string>> names;
        std::vector<std::optional<std::string>> pictures;
    };
    const std::vector<std::string> rows{"语文", "数学", "英语"};
    // No list and an empty list both mean no pictures, a single name is repeated for the three
    // rows, and a longer list is matched by position.
    const std::vector<Case> cases{
        {std::nullopt, {std::nullopt, std::nullopt, std::nullopt}},
        {std::vector<std::string>{}, {std::nullopt, std::nullopt, std::nullopt}},
        {std::vector<std::string>{"subject"}, {"subject", "subject", "subject"}},
        {std::vector<std::string>{"yuwen", "shuxue", "yingyu"}, {"yuwen", "shuxue", "yingyu"}},
        // A list shorter than the rows leaves the rest without pictures rather than reading past its end.
        {std::vector<std::string>{"yuwen", "shuxue"}, {"yuwen", "shuxue", std::nullopt}},
    };
    for (const auto& names : cases) {
        auto alert = CommonAlertView::initWithTitle_Images_Contents("选择科目", names.names, rows);
        for (int index = 0; index < 3; ++index) {
            const auto item = row(*alert, index);
            const auto& expected = names.pictures[static_cast<std::size_t>(index)];
            SCOPED_TRACE(index);
            if (!expected) {
                EXPECT_EQ(item->leftImageView(), nullptr);
                // The title frame is read after layout, which places the title. Without a picture
                // it starts at 0; with one it starts at 21, the 16-point picture plus a gap of 5.
                item->layoutIfNeeded();
                EXPECT_EQ(item->titleLabel()->frame().x(), 0) << "titles start at the left edge";
                continue;
            }
            ASSERT_NE(item->leftImageView(), nullptr);
            EXPECT_EQ(item->leftImageView()->image()->name(), *expected);
            EXPECT_EQ(item->leftImageView()->frame(), (ui::Rect{0, 17, 16, 16}));
            item->layoutIfNeeded();
            EXPECT_EQ(item->titleLabel()->frame(), (ui::Rect{21, 13, 150, 20}));
        }
    }
}

TEST_F(CommonAlertViewTest, AListTallerThanTheScreenAllowsScrollsInAPanelFittedToTheScreen) {
    struct Case {
        int rows;
        double visibleHeight;
        double panelHeight;
    };
    // 667 - 317 = 350 points of list at most.
    for (const auto& size :
         {Case{3, 120, 130 + 120 + 10}, Case{8, 320, 130 + 320 + 10}, Case{12, 350, 667 - 177}}) {
        std::vector<std::string> classes;
        for (int index = 0; index < size.rows; ++index) {
            classes.push_back("班级" + std::to_string(index));
        }
        auto alert = CommonAlertView::initWithTitle_Images_Contents("选择班级", std::nullopt, classes);
        present(alert);
        SCOPED_TRACE(size.rows);
        // A row is 40 points high: 3 rows need 120 and 8 need 320, both within the limit, while 12
        // need 480 and are cut to 350. The content size keeps the full 480, so the rest is reached
        // by scrolling.
        EXPECT_EQ(alert->scrollView()->frame(), (ui::Rect{35, 0, 233, size.visibleHeight}));
        EXPECT_EQ(alert->scrollView()->contentSize(), (ui::Size{233, 40.0 * size.rows}));
        EXPECT_FALSE(alert->scrollView()->bounces());
        // Here 10 points follow the list, and no button block is added. At the limit 130 + 350 +
        // 10 = 490, the same as 667 - 177.
        EXPECT_EQ(alert->contentView()->frame().height(), size.visibleHeight + 10);
        EXPECT_EQ(alert->alertView()->frame().height(), size.panelHeight);
        EXPECT_EQ(alert->alertView()->center(), (ui::Point{375 / 2.0, 667 / 2.0})) << "centred";
        // Taken down by hand because no row was pressed; otherwise it would still lie on the root
        // when the next size is shown.
        alert->removeFromSuperview();
    }
}

TEST_F(CommonAlertViewTest, ShowingLaysTheAlertOverTheRootScreenAndPopsThePanelIn) {
    auto button = ui::make<ui::Button>(ui::Rect{20, 300, 200, 44});
    button->setTitle("下一步");
    root->view()->addSubview(button);
    auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "请先选择班级",
                                                                                  "好", std::nullopt);
    // The panel is moved away on purpose, so the centre checked below can only come from show.
    alert->alertView()->setCenter({10, 10});
    ASSERT_TRUE(alert->show());
    EXPECT_EQ(alert->superview(), root->view());
    EXPECT_EQ(root->view()->subviews().back(), alert);
    EXPECT_EQ(alert->frame(), (ui::Rect{0, 0, 375, 667}));
    EXPECT_EQ(alert->backgroundColor(), ui::Color::black().withAlpha(0.3));
    EXPECT_EQ(alert->alertView()->center(), (ui::Point{375 / 2.0, 667 / 2.0}));
    EXPECT_TRUE(alert->alertView()->transform().isIdentity()) << "the pop-in ends at full size";
    EXPECT_FALSE(driver->tap(button)) << "the dimmed screen takes no touches";
    EXPECT_TRUE(isShown(*alert));
}

TEST_F(CommonAlertViewTest, ADelegateWithoutTheOperationHearsNothingAndTheAlertStillCloses) {
    // The base class can be created directly, so a delegate is free to override just the
    // operations it wants.
    auto silent = std::make_shared<CommonAlertViewDelegate>();
    auto alert = CommonAlertView::initWithTitle_Images_Contents("选择城市", std::nullopt, {"湖州", "嘉兴"});
    alert->setDelegate(silent);
    ASSERT_TRUE(alert->show());
    ASSERT_TRUE(driver->tapText("嘉兴"));
    EXPECT_FALSE(isShown(*alert));

    // Shown directly, since present would attach the recorder: with no delegate at all, the press
    // still closes the alert.
    auto orphan = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "无人接收", "好",
                                                                                   std::nullopt);
    ASSERT_TRUE(orphan->show());
    ASSERT_TRUE(driver->tapText("好"));
    EXPECT_FALSE(isShown(*orphan));
}

TEST_F(CommonAlertViewTest, AnAlertNeedsAKeyWindowToShow) {
    // The key window goes away with the driver. show then has no place to put the alert and says
    // so by returning false.
    driver.reset();
    auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "无窗口", "好",
                                                                                  std::nullopt);
    EXPECT_FALSE(alert->show());
}

}  // namespace
}  // namespace lumesca
