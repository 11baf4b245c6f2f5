#pragma once

#include <optional>

#include "platform/ui/IndexPath.h"

namespace ui {
class Button;
class Control;
class DatePicker;
class PickerView;
class TextField;
}  // namespace ui

namespace lumesca {

// What a user-detail row (UserDetailTableViewCell) reports; every operation is optional. The row answers
// its list picker's questions itself (one column as wide as the screen, rows 44 high, the texts of its
// list) and only tells the delegate that they were asked.
class UserDetailTableViewCellDelegate {
  public:
    virtual ~UserDetailTableViewCellDelegate() = default;

    // The date picker's value changed; the field is left as it was.
    virtual void cellDatePickViewActionForUserDetail_currentContent(ui::DatePicker& /*picker*/,
                                                                    ui::TextField& /*field*/) {}
    // "完成" has written the picked value into the field.
    virtual void doneBarBtnActionUserDetailCellDelegate_currentContent(ui::Control& /*item*/,
                                                                       ui::TextField& /*field*/) {}
    // "申请教师" was pressed.
    virtual void applyTeacherActionUserDetailCellDelegate(ui::Button& /*button*/) {}

    virtual void numberOfComponentsInPickerViewForUserDetail(ui::PickerView& /*picker*/) {}
    virtual void pickerViewForUserDetail_numberOfRowsInComponent(ui::PickerView& /*picker*/, int /*component*/) {}
    virtual void pickerViewForUserDetail_widthForComponent(ui::PickerView& /*picker*/, int /*component*/) {}
    virtual void pickerViewForUserDetail_rowHeightForComponent(ui::PickerView& /*picker*/, int /*component*/) {}
    virtual void pickerViewForUserDetail_titleForRow_forComponent(ui::PickerView& /*picker*/, int /*row*/,
                                                                  int /*component*/) {}
    virtual void pickerViewForUserDetail_didSelectRow_inComponent(ui::PickerView& /*picker*/, int /*row*/,
                                                                  int /*component*/) {}

    // The edited row's index path is the one the last edit-page fill gave; nothing for other rows.
    virtual void textFieldDidBeginEditingForUserDetail_indexPath(ui::TextField& /*field*/,
                                                                 const std::optional<ui::IndexPath>& /*path*/) {}
    // Whether the return key may end the edit; nothing (not answered) lets it.
    virtual std::optional<bool> textFieldShouldReturnForUserDetail_indexPath(
        ui::TextField& /*field*/, const std::optional<ui::IndexPath>& /*path*/) {
        return std::nullopt;
    }
    virtual void textFieldDidEndEditingForUserDetail_indexPath(ui::TextField& /*field*/,
                                                               const std::optional<ui::IndexPath>& /*path*/) {}
};

}  // namespace lumesca
