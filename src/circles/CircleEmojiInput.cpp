/*
 * Decides whether an edit or a paste fits an emoji editor's limit, adding a count from the shared
 * manager to a UTF-16 length. An admitted edit is also reported to the position keeper, so
 * admitEdit belongs before the view changes.
 */
#include "circles/CircleEmojiInput.h"

#include "foundation/InputContentInChatViewManger.h"
#include "foundation/Utf16.h"
#include "platform/sdk/RichTextView.h"
#include "widgets/EmojiPositionKeeper.h"

namespace lumesca::CircleEmojiInput {

std::int64_t textUnits(const sdk::RichTextView& view) {
    return static_cast<std::int64_t>(Utf16::length(view.text()));
}

bool admitEdit(const sdk::RichTextView& view, ui::TextRange range, const std::string& replacement,
               std::int64_t limit, Bound bound) {
    if (!replacement.empty()) {
        const std::int64_t counted =
            textUnits(view) + InputContentInChatViewManger::sharedInstance().lengthOfEmoji();
        // The replacement is not counted: at 99 of 100 both bounds admit it, at exactly 100 only
        // AtMost does.
        const bool fits = bound == Bound::Below ? counted < limit : counted <= limit;
        if (!fits) {
            return false;
        }
    }
    EmojiPositionKeeper::textWillChange(range, replacement);
    return true;
}

bool admitPaste(const std::string& text, std::int64_t limit) {
    if (text.empty()) {
        return false;
    }
    return static_cast<std::int64_t>(Utf16::length(text)) + InputContentInChatViewManger::sharedInstance().length() <
           limit;
}

}  // namespace lumesca::CircleEmojiInput
