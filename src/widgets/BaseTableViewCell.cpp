/*
 * Moves a row's frame up while one of its fields is edited and back when editing ends, pairing the
 * two calls through the stored tag and distance.
 */
#include "widgets/BaseTableViewCell.h"

namespace lumesca {

void BaseTableViewCell::textFieldDidBeginEditing(ui::TextField& field) {
    const ui::Rect fieldFrame = field.frame();
    const auto gap = static_cast<float>(frame().height() - (fieldFrame.y() + fieldFrame.height()));
    if (gap >= kKeyboardHeight) {
        prewTag_ = -1;
        return;
    }
    prewTag_ = field.tag();
    // A 100-point row whose field ends at 60 has a gap of 40, so its top rises 176 and its height
    // becomes 276.
    prewMoveY_ = kKeyboardHeight - gap;
    ui::Rect moved = frame();
    moved.origin.y -= prewMoveY_;
    moved.size.height += prewMoveY_;
    setFrame(moved);
}

void BaseTableViewCell::textFieldDidEndEditing(ui::TextField& field) {
    if (prewTag_ == -1) {
        return;
    }
    if (field.tag() == prewTag_) {
        ui::Rect restored = frame();
        restored.origin.y += prewMoveY_;
        restored.size.height -= prewMoveY_;
        setFrame(restored);
    }
    field.resignFirstResponder();
}

}  // namespace lumesca
