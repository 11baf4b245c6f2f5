/*
 * Drives the comment bar as a person would, by typing, pasting, picking emoji and sending, and
 * compares what its delegate receives with what the field shows. An emoji is a picture in the
 * field but a text code in the sent message, and a process-wide input store keeps those codes, so
 * the fixture clears the store around each test. The bar must be given a mode and shown before it
 * is used, which the fixture does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classspace/CommentView.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/os/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/EmojiBarCases.h"
#include "support/EmojiPanelFinger.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/SelectEmojiScrollerView.h"

namespace lumesca {
namespace {

// Keeps each sent text in order, so a test can tell an empty message from no message.
class CommentListener : public CommentViewDelegate {
  public:
    void EndComment_withText(CommentView&, const std::string& text) override { sent.push_back(text); }
    std::vector<std::string> sent;
};

class CommentViewTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        bar = ui::make<CommentView>(ui::Rect{0, 64, ui::Screen::main().width(), 400});
        bar->delegate = listener;
        driver.window()->addSubview(bar);
        bar->setShowisComment_WithReplyTips(true, "");
        bar->showMenuWithBool_complete(true, [] {});
        // Lets the opening animation run out before a test touches the bar.
        driver.advance(0.5);
    }
    void TearDown() override {
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        // The emoji table is shared by the whole process, so a table left behind would change how
        // later tests read codes.
        InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(std::nullopt);
        UiFixture::TearDown();
    }
    // Counts stored bytes, which equal characters here because the test that uses it types ASCII
    // letters only.
    std::size_t typed() const { return bar->comment()->text().size(); }

    // ---- What a person does in the bar ----
    bool emojiPanelShows() const {
        return bar->selectEmojiView() && bar->comment()->inputView() == bar->selectEmojiView();
    }
    // Brings the emoji panel up with the emoji button (a second tap when the button was left on while the
    // keyboard came back) and presses the emoji at `position` in it.
    void pickEmoji(int position) {
        for (int taps = 0; taps < 2 && !emojiPanelShows(); ++taps) {
            ASSERT_TRUE(driver.tap(bar->emojiButton()));
        }
        ASSERT_TRUE(emojiPanelShows());
        ASSERT_TRUE(test::pressEmoji(bar->selectEmojiView(), position, driver)) << "no emoji at " << position;
    }
    std::string send() {
        EXPECT_TRUE(driver.tap(bar->btnSend()));
        return listener->sent.empty() ? std::string() : listener->sent.back();
    }

    test::UiDriver driver;
    std::shared_ptr<CommentListener> listener = std::make_shared<CommentListener>();
    std::shared_ptr<CommentView> bar;
};

TEST_F(CommentViewTest, APastePastFiveHundredIsRefusedAndWhatIsShownIsWhatIsSent) {
    // 490 + 20 = 510 is refused whole, not cut to fit, while 490 + 10 = 500 lands exactly on the
    // limit and is accepted.
    ASSERT_TRUE(driver.type(bar->comment(), std::string(490, 'a')));
    os::Pasteboard::general().setString(std::string(20, 'b'));
    EXPECT_FALSE(bar->comment()->paste()) << "the text after the paste would pass 500";
    EXPECT_EQ(typed(), 490u);
    os::Pasteboard::general().setString(std::string(10, 'b'));
    EXPECT_TRUE(bar->comment()->paste());
    EXPECT_EQ(typed(), 500u);
    bar->comment()->typeText("c");
    EXPECT_EQ(typed(), 500u) << "at 500 nothing more goes in";
    bar->comment()->deleteBackward();
    EXPECT_EQ(typed(), 499u) << "deleting is always allowed";

    bar->Send();
    ASSERT_EQ(listener->sent.size(), 1u);
    // Sending leaves the field filled; emptying it is not the bar's job.
    EXPECT_EQ(listener->sent[0], bar->comment()->text());
}

TEST_F(CommentViewTest, EmojiPastTheLimitIsDroppedAndDeletingOverAnEmojiDropsItsCode) {
    ASSERT_TRUE(driver.type(bar->comment(), "好"));
    bar->selectedOriEmoji_WithTransferStr_withIndex("emoji_1", "[#微笑]", 0);
    auto& input = InputContentInChatViewManger::sharedInstance();
    ASSERT_EQ(input.countOfEmoji(), 1);
    bar->Send();
    EXPECT_EQ(listener->sent.back(), "好[#微笑]");

    bar->comment()->deleteBackward();
    EXPECT_EQ(input.countOfEmoji(), 0) << "the emoji's code goes with its picture";
    bar->Send();
    EXPECT_EQ(listener->sent.back(), "好");

    // The limit counts an emoji by its code, not as one picture. "[#微笑]" is 5 characters, so 1 +
    // 495 + 5 = 501 is refused, and after one deletion 495 + 5 = 500 fits.
    bar->comment()->typeText(std::string(495, 'a'));
    const auto before = bar->comment()->text();
    bar->selectedOriEmoji_WithTransferStr_withIndex("emoji_1", "[#微笑]", 0);
    EXPECT_EQ(input.countOfEmoji(), 0) << "a code that would bring the count to 501 is not inserted";
    EXPECT_EQ(bar->comment()->text(), before);
    bar->comment()->deleteBackward();
    bar->selectedOriEmoji_WithTransferStr_withIndex("emoji_1", "[#微笑]", 0);
    EXPECT_EQ(input.countOfEmoji(), 1) << "one that brings it to 500 is";
}

TEST_F(CommentViewTest, WhatIsSentIsWhatTheBarShowsWhereverTheCaretStood) {
    test::expectWhatIsSentIsWhatTheBarShows(
        driver, {bar->comment(), [this](int position) { pickEmoji(position); }, [this] { return send(); }});
}

TEST_F(CommentViewTest, ModesSetThePlaceholderAndTheSendTitle) {
    EXPECT_EQ(bar->placeholder()->text(), "我也说一句");
    EXPECT_EQ(bar->btnSend()->title(ui::ControlState::Normal), "评论");
    bar->setShowisComment_WithReplyTips(false, "回复张三:");
    EXPECT_EQ(bar->placeholder()->text(), "回复张三:");
    EXPECT_EQ(bar->btnSend()->title(ui::ControlState::Normal), "回复");
    bar->Send();
    EXPECT_EQ(listener->sent, (std::vector<std::string>{""})) << "the bar passes an empty text on; its owner judges";
    bar->setShowisComment_WithReplyTips(true, "");

    // The hint's words start 4 points inside the field's border, as typed words start off it.
    const ui::Rect field = bar->comment()->superview()->frame();
    // Drawn at 2 pixels per point, hence the factor 2 in the pixel positions below.
    const auto drawn = ui::render(*bar->inputBk(), 2.0);
    const int row = static_cast<int>(2 * bar->placeholder()->frame().midY());
    int ink = static_cast<int>(2 * field.minX()) + 2;  // past the border's half point
    // Walks right until one of three pixel rows turns dark, so a stroke that misses the middle row
    // is still found. With no ink at all the walk ends at the field's right edge and the upper
    // bound below fails.
    while (ink < 2 * field.maxX() && drawn.at(ink, row).r > 150 && drawn.at(ink, row - 4).r > 150 &&
           drawn.at(ink, row + 4).r > 150) {
        ++ink;
    }
    EXPECT_GE(ink / 2.0 - field.minX(), 4) << "the hint touches the field's border";
    EXPECT_LE(ink / 2.0 - field.minX(), 6);
    bar->Touch();
    driver.advance(0.5);
    EXPECT_TRUE(bar->isHidden());
}

}  // namespace
}  // namespace lumesca
