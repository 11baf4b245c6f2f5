/*
 * Replays scripted edits on an emoji editor and compares the text it sends with an expected
 * string. Each case is a list of EmojiBarStep values built by the small helper functions;
 * runEmojiBarStep() turns a step into a call on the driver, the text view or the bar's own
 * pickEmoji. Steps build on the text and caret left by those before them, so their order within a
 * case matters. The emoji table is set once for the whole run, while the text is emptied before
 * each case.
 */
#include "support/EmojiBarCases.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/InputContentInChatViewManger.h"
#include "platform/sdk/RichTextView.h"
#include "support/UiDriver.h"

namespace lumesca::test {
namespace {

// One thing a person does in the bar; positions and lengths in UTF-16 units.
struct EmojiBarStep {
    enum class Kind { TypeAtEnd, MoveCaret, TypeHere, Pick, DeleteBackward };
    Kind kind;
    std::string text{};
    // Only MoveCaret reads this; a length of 0 is a plain caret, a longer one a selection.
    ui::TextRange range{};
    int emoji = 0;
};

// Taps the text and types at its end.
EmojiBarStep emojiBarTypeAtEnd(std::string text) {
    return {EmojiBarStep::Kind::TypeAtEnd, std::move(text)};
}
// Puts the caret at `location`, or drags a selection of `length` from there.
EmojiBarStep emojiBarMoveCaret(std::size_t location, std::size_t length = 0) {
    return {EmojiBarStep::Kind::MoveCaret, {}, {location, length}};
}
EmojiBarStep emojiBarTypeHere(std::string text) {
    return {EmojiBarStep::Kind::TypeHere, std::move(text)};
}
EmojiBarStep emojiBarPick(int emoji) {
    return {EmojiBarStep::Kind::Pick, {}, {}, emoji};
}
EmojiBarStep emojiBarDeleteBackward() {
    return {EmojiBarStep::Kind::DeleteBackward};
}

struct EmojiBarCase {
    std::string name;
    std::vector<EmojiBarStep> steps;
    std::string sent;
};

const std::vector<EmojiBarCase>& emojiBarCases() {
    // An emoji counts as one unit in the text, however long its code. In the selection case the
    // bar holds a, smile, b, cry; the range {0, 2} covers a and the smile, so typing Z leaves Z,
    // b, cry, sent as "Zb[#大哭]".
    static const std::vector<EmojiBarCase> cases = {
        {"typing before the emoji",
         {emojiBarTypeAtEnd("ab"), emojiBarPick(kEmojiBarSmile), emojiBarMoveCaret(0), emojiBarTypeHere("X")},
         "Xab[#微笑]"},
        {"an emoji put in the middle",
         {emojiBarTypeAtEnd("abc"), emojiBarMoveCaret(1), emojiBarPick(kEmojiBarSmile)},
         "a[#微笑]bc"},
        {"two emoji, the second before the first",
         {emojiBarTypeAtEnd("ab"), emojiBarPick(kEmojiBarSmile), emojiBarMoveCaret(1),
          emojiBarPick(kEmojiBarCry), emojiBarTypeAtEnd("c")},
         "a[#大哭]b[#微笑]c"},
        {"typing over a selection holding an emoji",
         {emojiBarTypeAtEnd("a"), emojiBarPick(kEmojiBarSmile), emojiBarTypeAtEnd("b"),
          emojiBarPick(kEmojiBarCry), emojiBarMoveCaret(0, 2), emojiBarTypeHere("Z")},
         "Zb[#大哭]"},
        {"deleting across an emoji",
         {emojiBarTypeAtEnd("a"), emojiBarPick(kEmojiBarSmile), emojiBarTypeAtEnd("bc"),
          emojiBarPick(kEmojiBarCry), emojiBarMoveCaret(1, 2), emojiBarDeleteBackward()},
         "ac[#大哭]"},
        {"a character of two units before the emoji",
         {emojiBarTypeAtEnd("ab"), emojiBarPick(kEmojiBarSmile), emojiBarMoveCaret(1), emojiBarTypeHere("😀"),
          emojiBarTypeAtEnd("d")},
         "a😀b[#微笑]d"},
    };
    return cases;
}

void runEmojiBarStep(UiDriver& driver, const EmojiBar& bar, const EmojiBarStep& step) {
    switch (step.kind) {
        case EmojiBarStep::Kind::TypeAtEnd:
            EXPECT_TRUE(driver.type(bar.text, step.text)) << "the text could not be typed in";
            break;
        case EmojiBarStep::Kind::MoveCaret:
            bar.text->setSelectedRange(step.range);
            break;
        case EmojiBarStep::Kind::TypeHere:
            // Goes to the view directly, so the text lands at the caret or over the selection an
            // earlier step left.
            bar.text->typeText(step.text);
            break;
        case EmojiBarStep::Kind::Pick:
            bar.pickEmoji(step.emoji);
            break;
        case EmojiBarStep::Kind::DeleteBackward:
            bar.text->deleteBackward();
            break;
    }
}

}  // namespace

ScopedEmojiBarTable::ScopedEmojiBarTable() {
    // ordered_json keeps the keys as written, which puts the smile at position 0 and the cry at 1;
    // a plain json object sorts its keys and would swap them.
    InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(
        nlohmann::ordered_json{{"[#微笑]", "wx"}, {"[#大哭]", "dk"}});
}

ScopedEmojiBarTable::~ScopedEmojiBarTable() {
    // Clears the table instead of restoring an earlier one, so the lifetimes of two such objects
    // must not overlap.
    InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(std::nullopt);
}

void expectWhatIsSentIsWhatTheBarShows(UiDriver& driver, const EmojiBar& bar) {
    const ScopedEmojiBarTable table;
    for (const auto& testCase : emojiBarCases()) {
        SCOPED_TRACE(testCase.name);
        bar.text->setText("");
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        for (const auto& step : testCase.steps) {
            runEmojiBarStep(driver, bar, step);
        }
        // Read before send(), which may empty the bar.
        const std::string shown = bar.text->text();
        EXPECT_EQ(bar.send(), testCase.sent) << "shown: " << shown;
    }
}

}  // namespace lumesca::test
