/*
 * Draws the attendance month on top of the general calendar view. The page hands in the day map,
 * which is kept and triggers a reload; willDisplayCell then looks up each shown day in it, turns
 * the record's code into an image and colours the cell. A day without a record, or no map at all,
 * gives no mark.
 */
#include "attendance/AttendanceCalendarView.h"

#include "attendance/AttendanceCalendarCell.h"
#include "attendance/AttendanceState.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {

namespace {

constexpr double kAttendanceGridWidth = 0.5;
constexpr double kAttendanceSelectionFrameWidth = 2;

ui::Color attendanceGridColor() {
    return ui::Color::rgb(188, 188, 188);
}

}  // namespace

void AttendanceCalendarView::init() {
    sdk::CalendarView::init();
    setScrollEnabled(false);
    auto& look = appearance();
    look.cellShape = sdk::CalendarCellShape::Rectangle;
    look.cellBorderWidth = kAttendanceGridWidth;
    look.cellBorderColor = attendanceGridColor();
    reloadData();
}

std::shared_ptr<sdk::CalendarCell> AttendanceCalendarView::makeCell() {
    return ui::make<AttendanceCalendarCell>();
}

void AttendanceCalendarView::setCalendarListDic(std::shared_ptr<const KqListDictionary> days) {
    calendarListDic_ = std::move(days);
    reloadData();
}

ui::ImagePtr AttendanceCalendarView::getAttendanceStateImage_date(const KqListDictionary* days, os::Seconds date) {
    // A missing map and a missing record end the same way: the empty code has no state, the name
    // comes back empty and no image is asked for.
    const auto record = days ? CheckInDataModel::recordForDate(*days, date) : nullptr;
    // A day starting exactly now is not ahead, so today counts as begun from its first second.
    const bool ahead = date - os::now() > 0;
    const std::string name =
        attendanceMarkImageName(attendanceStateForCode(record ? record->state : std::string()), ahead);
    return name.empty() ? nullptr : ui::Image::named(name);
}

// The first rule that fits colours the day: selected, today, another month's, ahead of now, any other.
void AttendanceCalendarView::willDisplayCell(sdk::CalendarCell& base) {
    auto* cell = dynamic_cast<AttendanceCalendarCell*>(&base);
    if (!cell) {
        return;
    }
    // The image is stored first because setImageForleaveSignImageView reads it from the cell.
    cell->leaveSignImage = getAttendanceStateImage_date(calendarListDic_.get(), cell->date());
    cell->leaveSignImageView->setImage(cell->setImageForleaveSignImageView());
    cell->eventIndicator()->setHidden(true);

    auto& title = *cell->titleLabel();
    auto& background = *cell->backgroundLayer();
    // Back to a plain state first, since the branches below set just what differs: a title hidden
    // for a placeholder would stay hidden if the same cell were displayed again for another day.
    title.setHidden(false);
    background.setHidden(true);
    background.setBorderWidth(0);
    background.setBackgroundColor(std::nullopt);
    if (cell->isSelected()) {
        title.setTextColor(ui::Color::black());
        background.setHidden(false);
        background.setBackgroundColor(ui::Color::clear());
        // A selected placeholder gets no frame, yet keeps its black number, as the branch that
        // hides it is not reached.
        if (!cell->isPlaceholder()) {
            background.setBorderWidth(kAttendanceSelectionFrameWidth);
            background.setBorderColor(ui::Color::hex("#4F4F4F"));
        }
    } else if (cell->isToday() && !cell->isPlaceholder()) {
        title.setTextColor(ui::Color::white());
        background.setHidden(false);
        background.setBackgroundColor(ui::Color::rgb(53, 195, 169));
    } else if (cell->isPlaceholder()) {
        title.setHidden(true);
    } else if (cell->isGreaterThanToday()) {
        title.setTextColor(ui::Color::lightGray());
    } else {
        title.setTextColor(ui::Color::black());
    }
}

}  // namespace lumesca
