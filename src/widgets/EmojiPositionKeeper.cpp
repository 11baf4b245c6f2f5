/*
 * Keeps the shared input manager's emoji records in step with an editor's text, holding no state
 * of its own. An ordinary edit goes through admitEdit, which checks the length and then hands it
 * to textWillChange; insertEmoji puts a picture into the view and records its node afterwards.
 * takeDraft and restoreDraft move the manager's whole content out and back, so that one manager
 * can serve several editors in turn.
 */
#include "widgets/EmojiPositionKeeper.h"

#include <limits>
#include <memory>
#include <utility>

#include "foundation/ADTInsertEmojiCellNode.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/Utf16.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextView.h"

namespace lumesca::EmojiPositionKeeper {
namespace {

std::int64_t emojiKeeperUnits(std::string_view text) {
    return static_cast<std::int64_t>(Utf16::length(text));
}

}  // namespace

void textWillChange(ui::TextRange range, std::string_view replacement) {
    auto& input = InputContentInChatViewManger::sharedInstance();
    // The deletion is settled before the insertion, because the second step describes a pure
    // insertion at range.location in text that no longer holds the range. Replacing 3 units at 5
    // by 2 units moves an emoji at 10 to 7 and then to 9.
    if (range.length > 0) {
        input.deleteEmojisWith(range);
        input.refreshInsertIndexOfEmodeWith(range);
    }
    if (!replacement.empty()) {
        input.moveInsertIndexOfEmodeForwardWith({range.location, Utf16::length(replacement)});
    }
}

bool admitEdit(const ui::TextView& view, ui::TextRange range, std::string_view replacement,
               std::int64_t limit) {
    if (!replacement.empty()) {
        // With 10 units of text, 4 of them selected, 3 coming in and 12 units of codes, this is 10
        // - 4 + 3 + 12 = 21: admitted at a limit of 21, refused at 20.
        const std::int64_t after = emojiKeeperUnits(view.text()) - static_cast<std::int64_t>(range.length) +
                                   emojiKeeperUnits(replacement) +
                                   InputContentInChatViewManger::sharedInstance().lengthOfEmoji();
        if (after > limit) {
            return false;
        }
    }
    textWillChange(range, replacement);
    return true;
}

bool insertEmoji(sdk::RichTextView& view, const std::string& imageName, const std::string& code,
                 std::int32_t panelIndex, bool isBigFace, std::int64_t limit) {
    auto& input = InputContentInChatViewManger::sharedInstance();
    if (code.empty() || input.lengthOfEmoji() + emojiKeeperUnits(code) + input.lengthOfWordChar() > limit) {
        return false;
    }
    const double side = isBigFace ? kBigEmojiSide : kSmallEmojiSide;
    // The picture goes in before its node is recorded: the editor reports this insertion to
    // textWillChange, which shifts the emoji already known, and the new one must not be shifted
    // with them.
    if (!view.insertImage(ui::Image::named(imageName), {side, side})) {
        return false;
    }
    // The caret stands right behind the picture, also when it replaced a selection or marked text.
    auto node = std::make_shared<ADTInsertEmojiCellNode>();
    node->m_oriEmo = imageName;
    node->m_tranEmo = code;
    node->m_selectedEmojiIndex = panelIndex;
    // The picture takes one unit, so a caret at 8 puts the emoji at 7.
    node->m_insertIndex = static_cast<std::int64_t>(view.selectedRange().location) - 1;
    input.insertEmojiNode(std::move(node));
    return true;
}

Draft takeDraft() {
    auto& input = InputContentInChatViewManger::sharedInstance();
    Draft draft{input.m_strInputContent(), input.m_arrEmoji()};
    input.clearInputConten();
    return draft;
}

void restoreDraft(Draft draft) {
    auto& input = InputContentInChatViewManger::sharedInstance();
    // Clearing first keeps another editor's leftover emoji from joining this draft.
    input.clearInputConten();
    // The text was cut to its editor's limit when it was stored.
    input.setCurrentWordContent_maxLength(draft.text, std::numeric_limits<std::int64_t>::max());
    for (auto& node : draft.emoji) {
        input.insertEmojiNode(std::move(node));
    }
}

}  // namespace lumesca::EmojiPositionKeeper
