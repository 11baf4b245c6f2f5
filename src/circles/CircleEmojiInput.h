#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/TextRange.h"

namespace sdk {
class RichTextView;
}

namespace lumesca {

// How the topic circles' two emoji editors (the post composer's text and the comment bar) keep the shared
// InputContentInChatViewManger in step with their rich text view, and how they count: T, the view's text
// in UTF-16 units with one placeholder per emoji, plus E, the length of the emoji codes.
namespace CircleEmojiInput {

// The editors' limit comparisons differ: the composer takes an edit while T + E is below its limit, the
// comment bar while it is at most its limit.
enum class Bound { Below, AtMost };

// What both editors say to a paste that does not fit.
inline constexpr const char* kPasteTooLong = "您输入的内容超过了字数限制，请重新输入";

// Whether the view may replace `range` by `replacement`. A deletion always may, and the emoji it removes
// are forgotten; any other edit only while T + E, measured before it, is within the limit. An edit that is
// taken moves the emoji behind it along, so codes stay at their pictures wherever the caret was.
bool admitEdit(const sdk::RichTextView& view, ui::TextRange range, const std::string& replacement,
               std::int64_t limit, Bound bound);

// Whether a paste of `text` fits: something to paste, and its length plus the manager's count below
// `limit`. False for an empty paste too; the caller tells the two apart by the text.
bool admitPaste(const std::string& text, std::int64_t limit);

// Puts a picked emoji at the caret when E, its code and the stored text together stay at most `limit`:
// its picture (36 x 36 for a web emoji, 18 x 18 otherwise) and its node. False when refused.
bool insertEmoji(sdk::RichTextView& view, const std::string& imageName, const std::string& code,
                 std::int32_t panelIndex, bool isWebEmoji, std::int64_t limit);

// T: the view's text length in UTF-16 units.
std::int64_t textUnits(const sdk::RichTextView& view);

}  // namespace CircleEmojiInput
}  // namespace lumesca
