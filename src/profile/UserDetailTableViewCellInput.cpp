/*
 * Runs the editing side of a user-detail row: builds its two pickers and the toolbar on first use,
 * writes the picked value into the content field and reports to the delegate. `pickerViewDateArr`
 * decides what "完成" reads: with texts in it, the list picker's selected row; when it is empty, the
 * date picker's day. The list picker asks the row for counts, sizes and titles, and the row tells
 * the delegate before it answers from its own list. The delegate is held weakly and locked for
 * each call, so a row whose delegate is gone still edits and answers.
 */
#include <fmt/format.h>

#include "foundation/ZonedTime.h"
#include "platform/os/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "profile/UserDetailTableViewCell.h"

namespace lumesca {
namespace {

// The date picker shows its days in GMT, so "完成" writes the day in GMT too: the device's own zone could
// name the day before or after the one picked.
constexpr const char* kUserDetailPickerZone = "GMT";
constexpr double kUserDetailPickerRowHeight = 44;

// Pads with zeros, so 5 March 2001 gives "2001-03-05". The instant 23:30 GMT on 4 March gives
// "2001-03-04", though a device eight hours ahead of GMT already shows the 5th.
std::string userDetailDayText(os::Seconds date) {
    const CivilTime day = civilTime(date, kUserDetailPickerZone);
    return fmt::format("{:04}-{:02}-{:02}", day.year, day.month, day.day);
}

}  // namespace

// Later calls hand back the same picker, with its selection intact. The picker gets weak pointers
// to the row: the row owns the picker, and a strong pointer back would keep both alive.
const std::shared_ptr<ui::PickerView>& UserDetailTableViewCell::cellPickView() {
    if (!cellPickView_) {
        cellPickView_ = ui::make<ui::PickerView>();
        cellPickView_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(selfAs(this)));
        cellPickView_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(selfAs(this)));
    }
    return cellPickView_;
}

const std::shared_ptr<ui::DatePicker>& UserDetailTableViewCell::cellDatePickView() {
    if (!cellDatePickView_) {
        cellDatePickView_ = ui::make<ui::DatePicker>();
        cellDatePickView_->setMode(ui::DatePickerMode::Date);
        cellDatePickView_->setAccessibilityLabel("生日");
        cellDatePickView_->setTimeZone(kUserDetailPickerZone);
        // The start date and the upper limit are both the moment of this first call; the limit
        // keeps a birthday from lying in the future.
        cellDatePickView_->setDate(os::now());
        cellDatePickView_->setMaximumDate(os::now());
        cellDatePickView_->addTarget(selfAs(this), &UserDetailTableViewCell::cellDatePickViewAction,
                                     ui::ControlEvent::ValueChanged);
    }
    return cellDatePickView_;
}

// Laid out for the screen width at the first call: "取消" takes the left 60 points and "完成" the
// right 60, so on a screen 375 wide "完成" starts at 315.
const std::shared_ptr<ui::View>& UserDetailTableViewCell::textFieldToolBar() {
    if (!textFieldToolBar_) {
        const double width = ui::Screen::main().width();
        textFieldToolBar_ = ui::make<ui::View>(ui::Rect{0, 0, width, 44});
        textFieldToolBar_->setBackgroundColor(ui::Color::white());
        auto cancel = ui::make<ui::Button>(ui::Rect{0, 0, 60, 44});
        cancel->setTitle("取消");
        cancel->addTarget(selfAs(this), &UserDetailTableViewCell::cancelBarBtnAction, ui::ControlEvent::TouchUpInside);
        auto done = ui::make<ui::Button>(ui::Rect{width - 60, 0, 60, 44});
        done->setTitle("完成");
        done->addTarget(selfAs(this), &UserDetailTableViewCell::doneBarBtnAction, ui::ControlEvent::TouchUpInside);
        textFieldToolBar_->addSubview(cancel);
        textFieldToolBar_->addSubview(done);
    }
    return textFieldToolBar_;
}

// The text is written before the field resigns, so whatever runs as the edit ends already finds
// the new value. The delegate hears last.
void UserDetailTableViewCell::doneBarBtnAction(ui::Control& item) {
    const auto& field = cellContentField();
    if (!pickerViewDateArr.empty()) {
        const int row = cellPickView()->selectedRow(0);
        // A row outside the list, such as -1, or 3 in a list of three, leaves the field's text
        // alone; the edit still ends and the delegate still hears of it.
        if (row >= 0 && row < static_cast<int>(pickerViewDateArr.size())) {
            field->setText(pickerViewDateArr[static_cast<std::size_t>(row)]);
        }
    } else {
        field->setText(userDetailDayText(cellDatePickView()->date()));
    }
    field->resignFirstResponder();
    if (const auto listener = delegate.lock()) {
        listener->doneBarBtnActionUserDetailCellDelegate_currentContent(item, *field);
    }
}

// Writes nothing, so the field keeps its text whatever the pickers show.
void UserDetailTableViewCell::cancelBarBtnAction(ui::Control&) {
    cellContentField()->resignFirstResponder();
}

void UserDetailTableViewCell::cellDatePickViewAction(ui::Control&) {
    if (const auto listener = delegate.lock()) {
        // The row passes its own picker rather than the control it was called with, because the
        // delegate expects a DatePicker.
        listener->cellDatePickViewActionForUserDetail_currentContent(*cellDatePickView(), *cellContentField());
    }
}

void UserDetailTableViewCell::applyTeacherAction(ui::Control&) {
    if (const auto listener = delegate.lock()) {
        listener->applyTeacherActionUserDetailCellDelegate(*applyTeacher());
    }
}

// ---- The list picker: the row answers, the delegate hears ----

int UserDetailTableViewCell::numberOfComponents(ui::PickerView& picker) {
    if (const auto listener = delegate.lock()) {
        listener->numberOfComponentsInPickerViewForUserDetail(picker);
    }
    // The single column is why doneBarBtnAction reads the selection of column 0 alone.
    return 1;
}

int UserDetailTableViewCell::numberOfRows(ui::PickerView& picker, int component) {
    if (const auto listener = delegate.lock()) {
        listener->pickerViewForUserDetail_numberOfRowsInComponent(picker, component);
    }
    // Counted after the delegate was told, so a change made to the list during that callback is
    // already in the count.
    return static_cast<int>(pickerViewDateArr.size());
}

std::optional<double> UserDetailTableViewCell::widthForComponent(ui::PickerView& picker, int component) {
    if (const auto listener = delegate.lock()) {
        listener->pickerViewForUserDetail_widthForComponent(picker, component);
    }
    return ui::Screen::main().width();
}

std::optional<double> UserDetailTableViewCell::rowHeightForComponent(ui::PickerView& picker, int component) {
    if (const auto listener = delegate.lock()) {
        listener->pickerViewForUserDetail_rowHeightForComponent(picker, component);
    }
    return kUserDetailPickerRowHeight;
}

std::optional<std::string> UserDetailTableViewCell::titleForRow(ui::PickerView& picker, int row, int component) {
    if (const auto listener = delegate.lock()) {
        listener->pickerViewForUserDetail_titleForRow_forComponent(picker, row, component);
    }
    // Checked against the list as it is after the callback: with three texts, rows 0 to 2 have a
    // title and row 3 gets none instead of a read past the end.
    if (row < 0 || row >= static_cast<int>(pickerViewDateArr.size())) {
        return std::nullopt;
    }
    return pickerViewDateArr[static_cast<std::size_t>(row)];
}

// Selecting a row does not touch the field; the text is written when "完成" reads the selection.
void UserDetailTableViewCell::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (const auto listener = delegate.lock()) {
        listener->pickerViewForUserDetail_didSelectRow_inComponent(picker, row, component);
    }
}

// ---- The field ----

void UserDetailTableViewCell::textFieldDidBeginEditing(ui::TextField& field) {
    // The base class handles the event first, so the delegate hears once the base has done its
    // part.
    BaseTableViewCell::textFieldDidBeginEditing(field);
    if (const auto listener = delegate.lock()) {
        listener->textFieldDidBeginEditingForUserDetail_indexPath(field, indexPath);
    }
}

bool UserDetailTableViewCell::textFieldShouldReturn(ui::TextField& field) {
    const auto listener = delegate.lock();
    // Only an explicit false from the delegate holds the return key back; a missing delegate and
    // an unanswered question both give true.
    return listener ? listener->textFieldShouldReturnForUserDetail_indexPath(field, indexPath).value_or(true) : true;
}

void UserDetailTableViewCell::textFieldDidEndEditing(ui::TextField& field) {
    BaseTableViewCell::textFieldDidEndEditing(field);
    if (const auto listener = delegate.lock()) {
        listener->textFieldDidEndEditingForUserDetail_indexPath(field, indexPath);
    }
}

}  // namespace lumesca
