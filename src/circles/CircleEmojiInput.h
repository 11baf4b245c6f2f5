#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/TextRange.h"

namespace sdk {
class RichTextView;
}

namespace lumesca {

// How the topic circles' two emoji editors (the post composer's text and the comment bar) count against
// their limits: T, the view's text in UTF-16 units with one placeholder per emoji, plus E, the length of
// the emoji codes. EmojiPositionKeeper keeps the codes at their pictures and puts picked emoji in.
namespace CircleEmojiInput {

// The editors' limit comparisons differ: the composer takes an edit while T + E is below its limit, the
// comment bar while it is at most its limit.
enum class Bound { Below, AtMost };

// What both editors say to a paste that does not fit.
inline constexpr const char* kPasteTooLong = "您输入的内容超过了字数限制，请重新输入";

// Whether the view may replace `range` by `replacement`. A deletion always may, and the emoji it removes
// are forgotten; any other edit only while T + E, measured before it, is within the limit. An edit that is
// taken goes to EmojiPositionKeeper.
bool admitEdit(const sdk::RichTextView& view, ui::TextRange range, const std::string& replacement,
               std::int64_t limit, Bound bound);

// Whether a paste of `text` fits: something to paste, and its length plus the manager's count below
// `limit`. False for an empty paste too; the caller tells the two apart by the text.
bool admitPaste(const std::string& text, std::int64_t limit);

// T: the view's text length in UTF-16 units.
std::int64_t textUnits(const sdk::RichTextView& view);

}  // namespace CircleEmojiInput
}  // namespace lumesca
