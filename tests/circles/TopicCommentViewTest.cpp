/*
 * Drives the topic comment bar as a user would, by typing, picking emoji, pasting and committing,
 * and checks both the text view and what reaches the delegate. makeBar puts a fresh bar at the
 * bottom of the home view and hooks it to the recorder, which keeps the committed texts in order.
 * The emoji tests also read the shared InputContentInChatViewManger, where the codes are kept
 * beside the text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CircleFixture.h"
#include "circles/TopicCommentView.h"
#include "foundation/ADTInsertEmojiCellNode.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/os/Pasteboard.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace lumesca {
namespace {

class CommitRecorder : public TopicCommentViewDelegate {
  public:
    void topicCommentViewCommit(const std::string& text) override { commits.push_back(text); }
    std::vector<std::string> commits;
};

class TopicCommentViewTest : public test::CircleFixture {
  protected:
    std::shared_ptr<TopicCommentView> makeBar() {
        const auto& screen = ui::Screen::main();
        auto bar = ui::make<TopicCommentView>(ui::Rect{0, screen.height() - 55, screen.width(), 55});
        bar->delegate = recorder;
        home->view()->addSubview(bar);
        return bar;
    }
    // Calls the bar's emoji callback directly, without tapping the panel; only the code differs
    // from pick to pick.
    void pick(TopicCommentView& bar, const std::string& code) {
        bar.selectedOriEmoji_WithTransferStr_withIndex_isJsFace("face", code, 1, false);
    }
    std::shared_ptr<CommitRecorder> recorder = std::make_shared<CommitRecorder>();
};

TEST_F(TopicCommentViewTest, TheLimitIsCheckedBeforeEachEditAndAgainAtCommit) {
    auto bar = makeBar();
    ASSERT_TRUE(driver->type(bar->textView(), std::string(100, 'a')));
    driver->type(bar->textView(), "b");
    // The check looks at the length before the edit: at 100 "b" still goes in, and at 101 "c" is
    // refused. Commit checks again, so 101 gives the tip and no delegate call.
    EXPECT_EQ(bar->textView()->text(), std::string(100, 'a') + "b") << "T + E of 100 still admits one more";
    driver->type(bar->textView(), "c");
    EXPECT_EQ(bar->textView()->text().size(), 101u) << "past 100 nothing more goes in";
    bar->commitClicked();
    EXPECT_TRUE(tipShown("评论不得超过100字"));
    EXPECT_TRUE(recorder->commits.empty());
}

TEST_F(TopicCommentViewTest, EmojiCountOneInTheTextAndTheirCodeBesideIt) {
    auto bar = makeBar();
    ASSERT_TRUE(driver->type(bar->textView(), "好"));
    pick(*bar, "[#ab]");
    auto& input = InputContentInChatViewManger::sharedInstance();
    EXPECT_EQ(bar->textView()->text().size(), std::string("好").size() + 1);
    EXPECT_EQ(input.lengthOfEmoji(), 5);
    // 7 is two places in the text, 好 and the one the picture takes, plus the five characters of
    // "[#ab]".
    EXPECT_EQ(input.length(), 7);
    // Picked in the middle, the code lands where its picture is.
    bar->textView()->setSelectedRange({0, 0});
    pick(*bar, "[#x]");
    bar->commitClicked();
    ASSERT_EQ(recorder->commits.size(), 1u);
    EXPECT_EQ(recorder->commits[0], "[#x]好[#ab]");
}

TEST_F(TopicCommentViewTest, PastesThatWouldPassOneHundredAreRefusedWithATip) {
    struct Case {
        std::size_t held;
        std::size_t pasted;
        bool taken;
    };
    // A paste has to end below 100, stricter than typing: 40+60 is refused and 40+59 goes in. An
    // empty pasteboard is refused too, but without a tip.
    for (const auto& [held, pasted, taken] : {Case{40, 60, false}, Case{40, 59, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(held) + "+" + std::to_string(pasted));
        auto bar = makeBar();
        bar->cleanText();
        if (held > 0) {
            ASSERT_TRUE(driver->type(bar->textView(), std::string(held, 'h')));
        }
        os::Pasteboard::general().setString(std::string(pasted, 'p'));
        EXPECT_EQ(bar->textView()->paste(), taken);
        EXPECT_EQ(tipShown("您输入的内容超过了字数限制，请重新输入"), !taken && pasted > 0);
        // Time passes between the cases because a tip still showing from 40+60 would fail 40+59,
        // which expects none.
        driver->advance(3);
        bar->removeFromSuperview();
    }
}

TEST_F(TopicCommentViewTest, ACommentOfBlanksIsHandedOverEmptyAndCleaningShowsThePlaceholder) {
    auto bar = makeBar();
    ASSERT_TRUE(driver->type(bar->textView(), "  \n "));
    bar->commitClicked();
    // The blanks are trimmed to nothing, yet the delegate is still called, once, with an empty
    // text.
    ASSERT_EQ(recorder->commits, std::vector<std::string>{""});
    bar->cleanText();
    EXPECT_EQ(bar->textView()->text(), "");
    EXPECT_EQ(bar->contentH(), 0);
    EXPECT_FALSE(bar->placeholderLabel()->isHidden());
}

TEST_F(TopicCommentViewTest, TextLeftByAnotherEditorIsClearedWhenTheBarIsMade) {
    auto& input = InputContentInChatViewManger::sharedInstance();
    // The shared manager has to be filled before makeBar, since making the bar is what clears it.
    // Index 2 is the blank after 草稿.
    input.setCurrentWordContent(std::string("草稿 "));
    auto stray = std::make_shared<ADTInsertEmojiCellNode>();
    stray->m_tranEmo = "[#别处]";
    stray->m_insertIndex = 2;
    input.insertEmojiNode(stray);
    auto bar = makeBar();
    EXPECT_EQ(input.length(), 0);
    ASSERT_TRUE(driver->type(bar->textView(), "赞"));
    bar->commitClicked();
    EXPECT_EQ(recorder->commits, std::vector<std::string>{"赞"});
}

TEST_F(TopicCommentViewTest, TheEmojiButtonSwapsThePanelAndATouchBringsTheKeyboardBack) {
    auto bar = makeBar();
    bar->emojiClicked();
    EXPECT_TRUE(bar->emojiButton()->isSelected());
    EXPECT_EQ(bar->textView()->inputView(), bar->emojiView());
    bar->emojiClicked();
    EXPECT_FALSE(bar->emojiButton()->isSelected());
    EXPECT_EQ(bar->textView()->inputView(), nullptr);
    bar->emojiClicked();
    // The panel is open again here, so the touch alone has to deselect the button and drop the
    // input view.
    bar->textView()->touch({1, 1});
    EXPECT_FALSE(bar->emojiButton()->isSelected());
    EXPECT_EQ(bar->textView()->inputView(), nullptr);
}

}  // namespace
}  // namespace lumesca
