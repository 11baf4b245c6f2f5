#include "circles/CircleEmojiInput.h"

#include <memory>

#include "foundation/ADTInsertEmojiCellNode.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/Utf16.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/Image.h"

namespace lumesca::CircleEmojiInput {

std::int64_t textUnits(const sdk::RichTextView& view) {
    return static_cast<std::int64_t>(Utf16::length(view.text()));
}

bool admitEdit(const sdk::RichTextView& view, ui::TextRange range, const std::string& replacement,
               std::int64_t limit, Bound bound) {
    auto& input = InputContentInChatViewManger::sharedInstance();
    const auto forgetReplaced = [&] {
        if (range.length > 0) {
            input.deleteEmojisWith(range);
            input.refreshInsertIndexOfEmodeWith(range);
        }
    };
    if (replacement.empty()) {
        input.deleteEmojisWith(range);
        input.refreshInsertIndexOfEmodeWith(range);
        return true;
    }
    const std::int64_t counted = textUnits(view) + input.lengthOfEmoji();
    const bool fits = bound == Bound::Below ? counted < limit : counted <= limit;
    if (!fits) {
        return false;
    }
    forgetReplaced();
    input.moveInsertIndexOfEmodeForwardWith({range.location, Utf16::length(replacement)});
    return true;
}

bool admitPaste(const std::string& text, std::int64_t limit) {
    if (text.empty()) {
        return false;
    }
    return static_cast<std::int64_t>(Utf16::length(text)) + InputContentInChatViewManger::sharedInstance().length() <
           limit;
}

bool insertEmoji(sdk::RichTextView& view, const std::string& imageName, const std::string& code,
                 std::int32_t panelIndex, bool isWebEmoji, std::int64_t limit) {
    auto& input = InputContentInChatViewManger::sharedInstance();
    if (code.empty() || input.lengthOfEmoji() + static_cast<std::int64_t>(Utf16::length(code)) +
                                input.lengthOfWordChar() >
                            limit) {
        return false;
    }
    const double side = isWebEmoji ? 36 : 18;
    const auto at = view.selectedRange().location;
    if (!view.insertImage(ui::Image::named(imageName), {side, side})) {
        return false;
    }
    auto node = std::make_shared<ADTInsertEmojiCellNode>();
    node->m_oriEmo = imageName;
    node->m_tranEmo = code;
    node->m_selectedEmojiIndex = panelIndex;
    node->m_insertIndex = static_cast<std::int64_t>(at);
    input.insertEmojiNode(std::move(node));
    return true;
}

}  // namespace lumesca::CircleEmojiInput
