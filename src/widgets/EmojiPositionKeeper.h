#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextRange.h"

namespace sdk {
class RichTextView;
}
namespace ui {
class TextView;
}

namespace lumesca {

struct ADTInsertEmojiCellNode;

// Keeps the shared InputContentInChatViewManger's emoji where an editor shows them, so that the text sent
// (codes in place of pictures) is the text the person sees: every edit moves the emoji behind it, drops
// those it removes, and a picked emoji is recorded where its picture lands, wherever the caret was.
//
// The editor hands every edit it accepts to `textWillChange` from its text view delegate's question
// whether the text may change, the picture of a picked emoji included; the editor keeps its own limits.
// Positions are UTF-16 units. Main thread only.
namespace EmojiPositionKeeper {

inline constexpr double kSmallEmojiSide = 18;
inline constexpr double kBigEmojiSide = 36;

// `replacement` is about to take the place of `range` (a deletion when empty): the emoji inside `range`
// are forgotten with their codes, and those behind it move by the change of length.
void textWillChange(ui::TextRange range, std::string_view replacement);

// For an editor whose text, emoji codes counted whole, may not pass `limit` units: whether `view` may put
// `replacement` in place of `range`. A deletion always may; anything else when the text as it would be
// after the edit, plus the codes, stays within `limit`, so a paste cannot carry it past. A taken edit goes
// to textWillChange.
bool admitEdit(const ui::TextView& view, ui::TextRange range, std::string_view replacement,
               std::int64_t limit);

// Puts a picked emoji in place of the selection: its picture (kBigEmojiSide square for a big face,
// kSmallEmojiSide otherwise) and the record of its code there. Refused (false) for an empty code, when the
// manager's codes, this code and its stored text together would pass `limit` units, or when the view
// refuses the edit.
bool insertEmoji(sdk::RichTextView& view, const std::string& imageName, const std::string& code,
                 std::int32_t panelIndex, bool isBigFace, std::int64_t limit);

// What the manager holds for one editor: its stored text and the emoji recorded in it. An editor that
// keeps its text while another one is in use (a bar that closes without sending) takes its draft out of
// the manager as it closes and puts it back as it opens, so that neither sends the other's emoji.
struct Draft {
    std::optional<std::string> text;
    std::vector<std::shared_ptr<ADTInsertEmojiCellNode>> emoji;
};

// The manager's text and emoji, which it no longer holds.
Draft takeDraft();
// Puts `draft` in the manager in place of whatever it held.
void restoreDraft(Draft draft);

}  // namespace EmojiPositionKeeper
}  // namespace lumesca
