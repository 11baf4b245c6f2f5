/*
 * Adds an attendance mark to the calendar's day cell: the calendar view stores an image in
 * leaveSignImage, reads it back through setImageForleaveSignImageView, which drops it on
 * placeholder days, and puts the result into the image view made in init.
 */
#include "attendance/AttendanceCalendarCell.h"

#include "foundation/DateParser.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {

namespace {

// The day number keeps to the upper part so the mark below stays visible.
constexpr double kAttendanceCellTitleShare = 5.0 / 6.0;

}  // namespace

void AttendanceCalendarCell::init() {
    sdk::CalendarCell::init();
    leaveSignImageView = ui::make<ui::ImageView>();
    leaveSignImageView->setBackgroundColor(ui::Color::clear());
    addSubview(leaveSignImageView);
}

void AttendanceCalendarCell::layoutSubviews() {
    sdk::CalendarCell::layoutSubviews();
    const auto size = bounds().size;
    // Placed after the base layout, from the bounds at that moment. In a 60 by 60 cell the mark
    // starts at (30, 30), and a title without subtitle is 50 high.
    leaveSignImageView->setFrame({size.width / 2, size.height / 2, size.width / 2, size.height / 2});
    if (!hasSubtitle()) {
        titleLabel()->setFrame({0, 0, size.width, size.height * kAttendanceCellTitleShare});
    }
}

ui::ImagePtr AttendanceCalendarCell::setImageForleaveSignImageView() const {
    return isPlaceholder() ? nullptr : leaveSignImage;
}

bool AttendanceCalendarCell::isGreaterThanToday() const {
    return DateParser::lc_greaterThanToday(date());
}

}  // namespace lumesca
