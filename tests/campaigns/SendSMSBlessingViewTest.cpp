/*
 * Opens the SMS blessing panel over a host view controller, types, taps or touches its cover, and
 * checks what reaches the delegate: a text to send or a cancel. The fixture builds a new panel
 * with a default blessing for each test and clears the shared input manager on both sides of it,
 * since text left there outlives a panel. Tests go through `open()`, which also moves the test
 * clock past the slide, before they touch the controls. The last test lends the panel an emoji
 * picker and runs the shared emoji cases on it.
 */
#include <gtest/gtest.h>

#include "campaigns/SendSMSBlessingView.h"
#include "campaigns/SendSMSBlessingViewDelegate.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "support/EmojiBarCases.h"
#include "support/EmojiPanelFinger.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/EmojiPositionKeeper.h"
#include "widgets/SelectEmojiScrollerView.h"

namespace lumesca::test {
namespace {

constexpr const char* kBlessing = "新年好,张三老师向您拜年啦!";

// Keeps the sent texts in order, so comparing the whole list with a one-element vector also proves
// that a tap sent exactly once.
struct BlessingListener : SendSMSBlessingViewDelegate {
    void EndComment_withText(SendSMSBlessingView&, const std::string& text) override { sent.push_back(text); }
    void EndByCancel() override { ++cancels; }
    std::vector<std::string> sent;
    int cancels = 0;
};

class SendSMSBlessingViewTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        host = ui::make<ui::ViewController>();
        driver.setRoot(host);
        panel = ui::make<SendSMSBlessingView>(ui::Screen::main().bounds(), kBlessing);
        panel->delegate = listener;
        host->view()->addSubview(panel);
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        UiFixture::TearDown();
    }
    // Shows the panel without a completion handler and lets the slide run out, so that callers
    // find the box at its resting place.
    void open() {
        panel->showMenuWithBool_complete(true, {});
        advance(SendSMSBlessingView::kSlideSeconds);
    }

    UiDriver driver;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<SendSMSBlessingView> panel;
    std::shared_ptr<BlessingListener> listener = std::make_shared<BlessingListener>();
};

TEST_F(SendSMSBlessingViewTest, TextAnotherInputLeftInTheSharedManagerIsNotSent) {
    // Set before the panel opens, so the leftover text is already there when the panel could pick
    // it up.
    InputContentInChatViewManger::sharedInstance().setCurrentWordContent("一条没发出的评论");
    open();
    ASSERT_TRUE(driver.tapText(SendSMSBlessingView::kSendTitle));
    EXPECT_EQ(listener->sent, std::vector<std::string>{kBlessing});
}

TEST_F(SendSMSBlessingViewTest, SendsTheTrimmedTypedTextOrTheDefaultBlessing) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    // An untouched text falls back to the default, typed text loses the blanks and line break at
    // both ends, and three typed blanks are sent as an empty string. The default therefore stands
    // in for text that was not typed, not for text that trims down to nothing.
    for (const Case& c : {Case{"", kBlessing}, Case{"  恭喜发财 \n", "恭喜发财"}, Case{"   ", ""}}) {
        SCOPED_TRACE(c.typed);
        listener->sent.clear();
        open();
        // One panel serves the three cases, so what the last case typed must go first.
        panel->comment()->setText("");
        if (*c.typed) {
            ASSERT_TRUE(driver.type(panel->comment(), c.typed));
        }
        ASSERT_TRUE(driver.tap(panel->btnSend()));
        EXPECT_EQ(listener->sent, std::vector<std::string>{c.sent});
    }
}

TEST_F(SendSMSBlessingViewTest, ABlackPlaceholderColourPutsTheBlessingInTheTextToEdit) {
    // Set before opening. With this colour a tap into the text turns the blessing from a
    // placeholder into real, editable text, and the placeholder label hides so the words do not
    // show twice.
    panel->setPlaceholderColor(ui::Color::black());
    open();
    ASSERT_TRUE(driver.tap(panel->comment()));
    EXPECT_EQ(panel->comment()->text(), kBlessing);
    EXPECT_TRUE(panel->placeholder()->isHidden());
    ASSERT_TRUE(driver.tap(panel->btnSend()));
    EXPECT_EQ(listener->sent, std::vector<std::string>{kBlessing});
}

TEST_F(SendSMSBlessingViewTest, ATouchOnTheCoverHidesThePanelAndCancelsOnceTheBoxIsOut) {
    open();
    EXPECT_DOUBLE_EQ(panel->inputBk()->frame().y(), panel->frame().height() - SendSMSBlessingView::kBoxHeight);
    panel->coverTouched(*panel->btnSend());
    // The cancel waits for the box to slide out: none is reported at the touch, one after
    // `kSlideSeconds`.
    EXPECT_EQ(listener->cancels, 0);
    advance(SendSMSBlessingView::kSlideSeconds);
    EXPECT_EQ(listener->cancels, 1);
    EXPECT_TRUE(panel->isHidden());
    // Closing hides the panel but leaves it attached to its superview.
    EXPECT_TRUE(panel->superview());
}

TEST_F(SendSMSBlessingViewTest, LongTextGrowsTheTextAreaAndShortTextPutsItBack) {
    open();
    const ui::Rect resting = panel->comment()->frame();
    ASSERT_TRUE(driver.type(panel->comment(), std::string(40, 'a')));
    // The area grows upwards, so a taller text shows as a smaller y.
    EXPECT_LT(panel->comment()->frame().y(), resting.y());
    panel->comment()->setText("abc");
    // The change callback is called by hand, so the height is worked out again whether or not
    // setting the text from code reports a change.
    panel->textViewDidChange(*panel->comment());
    EXPECT_EQ(panel->comment()->frame(), resting);
}

// The panel has no emoji button of its own; a host that gave it one would put the picks in as every other
// editor with emoji does.
class BlessingEmojiHost : public SelectEmojiScrollerViewDelegate {
  public:
    explicit BlessingEmojiHost(std::shared_ptr<SendSMSBlessingView> panel) : panel_(std::move(panel)) {}
    void selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                    std::int32_t index) override {
        EmojiPositionKeeper::insertEmoji(*panel_->comment(), imageName, code, index, false,
                                         SendSMSBlessingView::kMaxLength);
    }

  private:
    std::shared_ptr<SendSMSBlessingView> panel_;
};

TEST_F(SendSMSBlessingViewTest, EmojiInTheTextAreSentWhereTheyShowWhereverTheCaretStood) {
    open();
    const auto host = std::make_shared<BlessingEmojiHost>(panel);
    std::shared_ptr<SelectEmojiScrollerView> emojiPanel;
    const auto pickEmoji = [&](int position) {
        // Built at the first pick and then reused, so later picks go to the same emoji panel.
        if (!emojiPanel) {
            emojiPanel = ui::make<SelectEmojiScrollerView>(ui::Rect{0, 0, ui::Screen::main().width(), 216});
            emojiPanel->setM_delegate(host);
        }
        // A failed ASSERT leaves this lambda, not the test around it.
        ASSERT_TRUE(pressEmoji(emojiPanel, position, driver)) << "no emoji at " << position;
    };
    // Clears the record first, so the last entry belongs to this tap. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value; when nothing was sent the result
    // is an empty string.
    const auto send = [&] {
        listener->sent.clear();
        EXPECT_TRUE(driver.tap(panel->btnSend()));
        return listener->sent.empty() ? std::string() : listener->sent.back();
    };
    expectWhatIsSentIsWhatTheBarShows(driver, {panel->comment(), pickEmoji, send});
}

}  // namespace
}  // namespace lumesca::test
