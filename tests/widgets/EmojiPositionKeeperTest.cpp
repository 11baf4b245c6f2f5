/*
 * Checks that the emoji recorded beside an editor's text stay at the right places while the text
 * is edited around them. A delegate asks the keeper about each edit before it happens and stores
 * the text after it, picks go to the keeper directly, and the shared manager then joins text and
 * emoji codes into the string to send. Both the manager and the view carry state from step to
 * step, so they must be emptied before a new sequence. Positions count UTF-16 units, and a picture
 * takes one unit in the text.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/sdk/RichTextView.h"
#include "widgets/EmojiPositionKeeper.h"

namespace lumesca {
namespace {

// Both codes are five UTF-16 units long, which the limit test counts on.
constexpr const char* kKeeperSmile = "(#微笑)";
constexpr const char* kKeeperCry = "(#大哭)";

// An editor as the emoji editors are built: every edit is asked of the keeper, every change stored.
class KeeperEditor : public sdk::RichTextViewDelegate {
  public:
    explicit KeeperEditor(std::int64_t limit) : limit_(limit) {}
    // The answer decides whether the edit takes place. The keeper must be asked before the text
    // changes, because the range refers to the old text.
    bool shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& replacement) override {
        return EmojiPositionKeeper::admitEdit(view, range, replacement, limit_);
    }
    // Stores the text after the edit; without this the manager would build the sent string from
    // outdated text.
    void textViewDidChange(ui::TextView& view) override {
        InputContentInChatViewManger::sharedInstance().setCurrentWordContent(view.text());
    }

  private:
    std::int64_t limit_;
};

// One thing a person does in the editor; positions and lengths in UTF-16 units.
struct KeeperEditStep {
    // Select moves the caret or marks a range, and the other kinds act on that selection, so the
    // order of the steps is part of the case.
    enum class Kind { Select, Type, DeleteBackward, Pick };
    Kind kind;
    ui::TextRange range{};
    std::string text{};
};

KeeperEditStep keeperSelect(std::size_t location, std::size_t length = 0) {
    return {KeeperEditStep::Kind::Select, {location, length}};
}
KeeperEditStep keeperType(std::string text) {
    return {KeeperEditStep::Kind::Type, {}, std::move(text)};
}
KeeperEditStep keeperDeleteBackward() {
    return {KeeperEditStep::Kind::DeleteBackward};
}
KeeperEditStep keeperPick(std::string code) {
    return {KeeperEditStep::Kind::Pick, {}, std::move(code)};
}

struct KeeperEditCase {
    std::string name;
    std::vector<KeeperEditStep> steps;
    std::string sent;
};

class EmojiPositionKeeperTest : public test::ComponentFixture {
  protected:
    void useLimit(std::int64_t limit) {
        // The view gets a weak pointer, so the fixture has to keep the editor. The editor copies
        // the limit, so a later change of the fixture's limit needs another call here.
        editor = std::make_shared<KeeperEditor>(limit);
        view->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(editor));
    }
    void run(const KeeperEditStep& step) {
        switch (step.kind) {
            case KeeperEditStep::Kind::Select:
                view->setSelectedRange(step.range);
                break;
            case KeeperEditStep::Kind::Type:
                view->typeText(step.text);
                break;
            case KeeperEditStep::Kind::DeleteBackward:
                view->deleteBackward();
                break;
            case KeeperEditStep::Kind::Pick:
                // A pick goes straight to the keeper and takes the fixture's limit, not the
                // editor's copy. The image name is the same for all picks, since the sent string
                // is compared by code.
                EmojiPositionKeeper::insertEmoji(*view, "[smile]", step.text, 0, false, limit);
                break;
        }
    }
    static std::string sent() { return InputContentInChatViewManger::sharedInstance().getFinalSendString(); }

    // The default is far above the length of the texts used, so edits are not refused for length
    // unless a test lowers it.
    std::int64_t limit = 500;
    std::shared_ptr<sdk::RichTextView> view = ui::make<sdk::RichTextView>(ui::Rect{0, 0, 300, 40});
    std::shared_ptr<KeeperEditor> editor;
};

TEST_F(EmojiPositionKeeperTest, WhatIsSentIsWhatTheEditorShowsWhereverTheCaretWas) {
    // Take the deletion across emoji: a, smile, b, cry, c, smile stand at units 0 to 5. Deleting
    // three units from 1 removes both first emoji and the b, and the last smile moves from 5 to 2,
    // giving "ac" and its code. In the last case the face before the emoji takes two units, so
    // deleting it moves the emoji from 2 to 0.
    const std::vector<KeeperEditCase> cases = {
        {"typing before an emoji moves it along",
         {keeperType("ab"), keeperPick(kKeeperSmile), keeperSelect(0), keeperType("X")},
         "Xab(#微笑)"},
        {"an emoji picked in the middle stays there",
         {keeperType("abc"), keeperSelect(1), keeperPick(kKeeperSmile)},
         "a(#微笑)bc"},
        {"a second emoji picked before the first",
         {keeperType("ab"), keeperPick(kKeeperSmile), keeperSelect(1), keeperPick(kKeeperCry)},
         "a(#大哭)b(#微笑)"},
        {"deleting across emoji drops theirs and moves the rest back",
         {keeperType("a"), keeperPick(kKeeperSmile), keeperType("b"), keeperPick(kKeeperCry), keeperType("c"),
          keeperPick(kKeeperSmile), keeperSelect(1, 3), keeperDeleteBackward()},
         "ac(#微笑)"},
        {"deleting the letter before an emoji moves it back",
         {keeperType("ab"), keeperPick(kKeeperSmile), keeperType("c"), keeperSelect(1),
          keeperDeleteBackward()},
         "b(#微笑)c"},
        {"typing over a selection holding an emoji",
         {keeperType("a"), keeperPick(kKeeperSmile), keeperType("b"), keeperPick(kKeeperCry),
          keeperSelect(0, 2), keeperType("Z")},
         "Zb(#大哭)"},
        {"an emoji picked over a selection holding another",
         {keeperType("a"), keeperPick(kKeeperSmile), keeperType("b"), keeperSelect(1, 1),
          keeperPick(kKeeperCry)},
         "a(#大哭)b"},
        {"a character of two units before an emoji",
         {keeperType("a"), keeperPick(kKeeperSmile), keeperSelect(0), keeperType("😀"), keeperSelect(4),
          keeperType("b")},
         "😀a(#微笑)b"},
        {"deleting a character of two units before an emoji",
         {keeperType("😀"), keeperPick(kKeeperSmile), keeperType("x"), keeperSelect(2),
          keeperDeleteBackward()},
         "(#微笑)x"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The cases share one manager and one view; an emoji or text left from the case before
        // would turn up in the next sent string.
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        view->setText("");
        useLimit(limit);
        for (const auto& step : testCase.steps) {
            run(step);
        }
        EXPECT_EQ(sent(), testCase.sent) << "shown: " << view->text();
    }
}

TEST_F(EmojiPositionKeeperTest, TheLimitCountsTheTextAfterTheEditAndTheCodesWhole) {
    // The field is read by picks and the editor's copy by typing and pasting, so both are set to
    // 10.
    limit = 10;
    useLimit(limit);
    run(keeperType("abc"));
    run(keeperPick(kKeeperSmile));  // 3 + 1 placeholder + 5 of code = 9
    EXPECT_FALSE(view->paste("xy")) << "11 after the paste";
    EXPECT_TRUE(view->paste("x"));
    // The count is already at 10. Replacing one unit by one leaves it there, so the edit is
    // allowed; counting the new text without taking off the old would give 11.
    run(keeperSelect(0, 1));
    EXPECT_TRUE(view->paste("Q")) << "a replacement counts what it replaces";
    run(keeperPick(kKeeperCry));
    EXPECT_EQ(InputContentInChatViewManger::sharedInstance().countOfEmoji(), 1)
        << "a second code would pass 10";
    // The text is Q, b, c, the picture and x, so 5 is its end. The first deletion takes the x and
    // the second the picture together with its record.
    run(keeperSelect(5));
    run(keeperDeleteBackward());
    run(keeperDeleteBackward());
    EXPECT_EQ(sent(), "Qbc") << "deleting is always taken, the emoji with its picture";
    EXPECT_TRUE(EmojiPositionKeeper::insertEmoji(*view, "[cry]", kKeeperCry, 1, false, limit))
        << "3 + 1 + 5 fits";
    // The total stands at 9 and a bare placeholder would make 10, which the limit allows, so it is
    // the empty code that causes the refusal.
    EXPECT_FALSE(EmojiPositionKeeper::insertEmoji(*view, "[cry]", "", 2, false, limit))
        << "no code, no emoji";
    EXPECT_EQ(sent(), "Qbc(#大哭)");
}

TEST_F(EmojiPositionKeeperTest, APickedEmojiIsRecordedWithItsPictureAndPanelPosition) {
    useLimit(limit);
    run(keeperType("ab"));
    run(keeperSelect(1));
    // The picture goes in at the caret, between the letters: it takes unit 1 and moves the b to
    // unit 2.
    ASSERT_TRUE(EmojiPositionKeeper::insertEmoji(*view, "[57]", kKeeperSmile, 7, true, limit));
    EXPECT_EQ(view->selectedRange(), (ui::TextRange{2, 0})) << "the caret goes behind the picture";
    const auto picture = view->imageAt(1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name(), "[57]");
    const auto attributes = view->attributedText().attributesAt(1);
    ASSERT_TRUE(attributes.attachment);
    // The flag passed as true selects the big picture size for the attachment.
    EXPECT_EQ(attributes.attachment->bounds.size.width, EmojiPositionKeeper::kBigEmojiSide);
    const auto& nodes = InputContentInChatViewManger::sharedInstance().m_arrEmoji();
    ASSERT_EQ(nodes.size(), 1u);
    // The record holds the place in the text, 1, and the place in the panel, 7, as separate
    // values; the two different numbers would show a mix-up.
    EXPECT_EQ(nodes[0]->m_insertIndex, 1);
    EXPECT_EQ(nodes[0]->m_selectedEmojiIndex, 7);
    EXPECT_EQ(nodes[0]->m_oriEmo, "[57]");
}

}  // namespace
}  // namespace lumesca
