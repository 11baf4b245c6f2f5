#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace lumesca {

// A row with text fields that keeps the field being edited clear of the keyboard: when the field's bottom
// edge lies less than a keyboard's height above the row's bottom edge, the row grows upward by the
// difference while the field is edited, its bottom edge staying where it was. Make it the delegate of its
// fields.
class BaseTableViewCell : public ui::TableViewCell, public ui::TextFieldDelegate {
  public:
    static constexpr float kKeyboardHeight = 216;

    using ui::TableViewCell::TableViewCell;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    // The tag of the field for which the row moved, or -1.
    std::int64_t prewTag() const { return prewTag_; }
    // How far the row moved up.
    float prewMoveY() const { return prewMoveY_; }

  private:
    std::int64_t prewTag_ = -1;
    float prewMoveY_ = 0;
};

}  // namespace lumesca
