#pragma once

namespace ui {
class Control;
}

namespace lumesca {

// Hears a tap on a photo of a message detail; the button's tag is the photo's index in the message.
class CommentDetailTableViewCellDelegate {
  public:
    virtual ~CommentDetailTableViewCellDelegate() = default;
    virtual void bgBtnActionCommentDetailTableViewCellDelegate(ui::Control& button) = 0;
};

}  // namespace lumesca
