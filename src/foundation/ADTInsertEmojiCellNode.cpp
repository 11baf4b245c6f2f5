/*
 * Formats one placed emoji as a single line of text.
 */
#include "foundation/ADTInsertEmojiCellNode.h"

#include <fmt/format.h>

namespace lumesca {

std::string ADTInsertEmojiCellNode::description() const {
    // The flag prints as 1 or 0; fmt would write a bool as true or false.
    return fmt::format(
        "m_insertIndex = {}, m_selectedEmojiIndex ={}, m_isDeleted = {}, m_oriEmo = {}, "
        "m_tranEmo = {}",
        m_insertIndex, m_selectedEmojiIndex, m_isDeleted ? 1 : 0, m_oriEmo, m_tranEmo);
}

}  // namespace lumesca
