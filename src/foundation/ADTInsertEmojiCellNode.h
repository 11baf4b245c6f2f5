#pragma once

#include <cstdint>
#include <string>

namespace lumesca {

// One emoji put into an editor's text: the placeholder character it occupies and the code it stands for.
// Editors make one per pick and hand it to InputContentInChatViewManger, which moves and drops it as the
// text changes.
struct ADTInsertEmojiCellNode {
    std::int64_t m_insertIndex = 0;         // UTF-16 position of the placeholder in the editor's text
    std::int64_t m_selectedEmojiIndex = 0;  // position in the picker that supplied it
    bool m_isDeleted = false;               // set while a deletion is being applied
    std::string m_oriEmo;                   // image name shown in the editor
    std::string m_tranEmo;                  // emoji code that the sent text carries

    // For log lines.
    std::string description() const;
};

}  // namespace lumesca
