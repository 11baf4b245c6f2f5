#include "chat/ChatRowOrder.h"

#include "foundation/ADTChatMessage.h"

namespace lumesca {

std::size_t chatRowSlot(const std::vector<std::shared_ptr<ADTChatMessage>>& rows, const ADTChatMessage& row) {
    // From the newest end: a new message belongs there, and the times ("yyyy-MM-dd HH:mm:ss") order as text.
    std::size_t slot = rows.size();
    while (slot > 0 && rows[slot - 1] && rows[slot - 1]->m_strTime > row.m_strTime) {
        --slot;
    }
    return slot;
}

}  // namespace lumesca
