#pragma once

#include <string>

namespace lumesca {

class MessageRowCell;

// What a conversation row reports. Both operations are optional; the icon tap is sent only to a delegate
// that answers it (returns true).
class MessageCenterTableviewCellDelegate {
  public:
    virtual ~MessageCenterTableviewCellDelegate() = default;

    // The icon was tapped: the name and id of the group or person shown, and whether it is a group.
    virtual bool onHeadClicked_WithUserid_isGroup(const std::string& /*name*/, const std::string& /*id*/,
                                                  bool /*isGroup*/) {
        return false;
    }
    // The preview reported a touch.
    virtual void MessageCenterTableviewCellSelectedCallback(MessageRowCell& /*cell*/) {}
};

}  // namespace lumesca
