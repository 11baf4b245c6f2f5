/*
 * Builds a month grid once and refills it for each month shown: seven weekday labels over 42 day
 * cells. A change of today, first weekday, selection, data source or month ends in showMonth(),
 * which dates the cells from firstShownDay() on and passes each to configure() for its look and
 * content. setCurrentMonth() records the chosen month at once, while shownMonth_ follows in a
 * later main-loop task. init() must run before anything that redraws, because showMonth() indexes
 * the labels created there.
 */
#include "platform/sdk/CalendarView.h"

#include <string>
#include <utility>

#include "platform/os/Device.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace sdk {
namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kSunday = 1;
constexpr int kSaturday = 7;

}  // namespace

CalendarView::CalendarView(ui::Rect frame) : View(frame) {}

void CalendarView::init() {
    View::init();
    setBackgroundColor(ui::Color::white());
    today_ = days_.startOfDay(os::now());
    currentMonth_ = days_.startOfMonth(today_);
    weekdaySymbols_ = CalendarDays::weekdaySymbols(os::Device::current().locale());
    for (int index = 0; index < kDaysPerWeek; ++index) {
        auto label = ui::make<ui::Label>();
        label->setTextAlignment(ui::TextAlignment::Center);
        addSubview(label);
        weekdayLabels_.push_back(label);
    }
    buildCells();
    // Comes last because it fills the labels and cells made above; it also sets shownMonth_, so
    // both months start out equal.
    showMonth(currentMonth_);
}

void CalendarView::buildCells() {
    // The calendar owns its cells, so a strong pointer in their tap actions would form a cycle and
    // keep the calendar alive for good.
    std::weak_ptr<CalendarView> weak = selfAs(this);
    for (int index = 0; index < kWeeks * kDaysPerWeek; ++index) {
        // makeCell() is virtual: running from init() rather than the constructor lets a subclass's
        // override take effect.
        auto cell = makeCell();
        cell->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (auto calendar = weak.lock()) {
                calendar->cellTapped(static_cast<CalendarCell&>(sender));
            }
        });
        addSubview(cell);
        cells_.push_back(cell);
    }
}

std::shared_ptr<CalendarCell> CalendarView::makeCell() {
    return ui::make<CalendarCell>();
}

void CalendarView::setDataSource(std::weak_ptr<CalendarDataSource> source) {
    dataSource_ = std::move(source);
    reloadData();
}

void CalendarView::setToday(os::Seconds date) {
    today_ = days_.startOfDay(date);
    reloadData();
}

void CalendarView::setFirstWeekday(int weekday) {
    // A value outside 1 to 7 is ignored and the old one stays, which keeps the remainders in
    // firstShownDay() and showMonth() from going negative.
    if (weekday >= kSunday && weekday <= kSaturday) {
        firstWeekday_ = weekday;
        showMonth(shownMonth_);
    }
}

os::Seconds CalendarView::firstShownDay() const {
    const int weekday = days_.weekday(shownMonth_);
    // Days of the previous month needed to fill the first row. If the month starts on a Wednesday
    // (4) and weeks on Monday (2), (4 - 2 + 7) % 7 = 2 days. Adding 7 covers a month starting on
    // Sunday (1): (1 - 2 + 7) % 7 = 6. Even then 6 + 31 = 37 days fit in the 42 cells.
    const int before = (weekday - firstWeekday_ + kDaysPerWeek) % kDaysPerWeek;
    return days_.addingDays(shownMonth_, -before);
}

void CalendarView::setCurrentMonth(os::Seconds date) {
    const os::Seconds month = days_.startOfMonth(date);
    // Compares with the month chosen last, not the one on screen, so repeating a choice before the
    // grid has moved queues nothing more.
    if (days_.isSameMonth(month, currentMonth_)) {
        return;
    }
    currentMonth_ = month;
    std::weak_ptr<CalendarView> weak = selfAs(this);
    os::dispatch_main([weak, month] {
        if (auto calendar = weak.lock()) {
            // The grid moves before the delegate is told, so shownMonth() already gives the new
            // month inside the callback.
            calendar->showMonth(month);
            if (auto listener = calendar->delegate()) {
                listener->calendarCurrentMonthDidChange(*calendar);
            }
        }
    });
}

void CalendarView::showMonth(os::Seconds month) {
    shownMonth_ = month;
    for (int index = 0; index < kDaysPerWeek; ++index) {
        const auto& label = weekdayLabels_[static_cast<std::size_t>(index)];
        // The symbols start at Sunday, so they are rotated to the first weekday. With Monday (2)
        // first, index 0 gives (2 - 1 + 0) % 7 = 1, Monday, and index 6 gives 0, Sunday. A list
        // that is too short leaves the label blank.
        const auto symbol = static_cast<std::size_t>((firstWeekday_ - 1 + index) % kDaysPerWeek);
        label->setText(symbol < weekdaySymbols_.size() ? weekdaySymbols_[symbol] : std::string());
        label->setFont(appearance_.weekdayFont);
        label->setTextColor(appearance_.weekdayTextColor);
    }
    os::Seconds day = firstShownDay();
    for (const auto& cell : cells_) {
        const int weekday = days_.weekday(day);
        // Must precede configure(), which reads the date and the placeholder, today and weekend
        // marks back from the cell.
        cell->setDay(day, !days_.isSameMonth(day, shownMonth_), days_.isSameDay(day, today_),
                     weekday == kSunday || weekday == kSaturday);
        configure(*cell);
        // Steps by calendar day instead of a fixed number of seconds, since a day can be shorter
        // or longer when the clocks change.
        day = days_.addingDays(day, 1);
    }
    setNeedsLayout();
}

void CalendarView::reloadData() {
    showMonth(shownMonth_);
}

// Cells are reused from month to month, so each branch sets both the background and the title
// colour; otherwise the look of the previous day would linger. Selection wins over today, and
// today is not highlighted on a placeholder.
void CalendarView::configure(CalendarCell& cell) {
    const bool selected = selected_ && days_.isSameDay(*selected_, cell.date());
    cell.setSelected(selected);
    cell.setFillsWholeCell(appearance_.cellShape == CalendarCellShape::Rectangle);
    cell.setBorderWidth(appearance_.cellBorderWidth);
    cell.setBorderColor(appearance_.cellBorderColor);

    auto& title = *cell.titleLabel();
    title.setHidden(false);
    title.setText(std::to_string(days_.civil(cell.date()).day));
    title.setFont(appearance_.titleFont);
    auto& background = *cell.backgroundLayer();
    background.setBorderWidth(0);
    background.setHidden(false);
    if (selected) {
        background.setBackgroundColor(appearance_.selectionColor);
        title.setTextColor(appearance_.titleSelectionColor);
    } else if (cell.isToday() && !cell.isPlaceholder()) {
        background.setBackgroundColor(appearance_.todayColor);
        title.setTextColor(appearance_.titleTodayColor);
    } else {
        background.setBackgroundColor(std::nullopt);
        background.setHidden(true);
        if (cell.isPlaceholder()) {
            title.setTextColor(appearance_.titlePlaceholderColor);
        } else if (cell.isWeekend()) {
            title.setTextColor(appearance_.titleWeekendColor);
        } else {
            title.setTextColor(appearance_.titleDefaultColor);
        }
    }

    // Locked once, so the source stays alive for all three questions. Without a source the
    // subtitle is empty, the image is cleared and the event mark is hidden.
    auto source = dataSource();
    const auto subtitle = source ? source->calendar_subtitleForDate(*this, cell.date()) : std::nullopt;
    cell.subtitleLabel()->setText(subtitle.value_or(""));
    cell.subtitleLabel()->setFont(appearance_.subtitleFont);
    // Follows the title's colour, so it has to come after the branches above have chosen it.
    cell.subtitleLabel()->setTextColor(title.textColor());
    cell.imageView()->setImage(source ? source->calendar_imageForDate(*this, cell.date()) : nullptr);
    const bool hasEvent = source && source->calendar_hasEventForDate(*this, cell.date());
    cell.eventIndicator()->setHidden(!hasEvent);
    cell.eventIndicator()->setBackgroundColor(appearance_.eventColor);
    cell.setNeedsLayout();
    // Last, so that what a subclass changes is not overwritten by the settings above.
    willDisplayCell(cell);
}

void CalendarView::selectDate(std::optional<os::Seconds> date) {
    // Kept as the start of the day. A day outside the grid is remembered too and is highlighted
    // once a month containing it is shown.
    selected_ = date ? std::optional<os::Seconds>(days_.startOfDay(*date)) : std::nullopt;
    reloadData();
}

std::shared_ptr<CalendarCell> CalendarView::cellForDate(os::Seconds date) const {
    for (const auto& cell : cells_) {
        // Placeholders match as well, so a day of a neighbouring month is found if the grid
        // includes it; otherwise the result is null.
        if (days_.isSameDay(cell->date(), date)) {
            return cell;
        }
    }
    return nullptr;
}

void CalendarView::cellTapped(CalendarCell& cell) {
    // Read before the delegate runs, because a redraw started from there may give this cell
    // another day.
    const os::Seconds date = cell.date();
    // The delegate may drop the last reference to the calendar; this keeps it alive until the tap
    // has been handled.
    const auto keepAlive = selfAs(this);
    auto listener = delegate();
    if (listener && !listener->calendar_shouldSelectDate(*this, date)) {
        return;
    }
    if (selected_ && days_.isSameDay(*selected_, date)) {
        return;
    }
    if (cell.isPlaceholder()) {
        selected_.reset();
        reloadData();
        return;
    }
    selected_ = date;
    reloadData();
    // Told after the selection is stored and drawn, so selectedDate() already returns the new day
    // in the callback.
    if (listener) {
        listener->calendar_didSelectDate(*this, date);
    }
}

// True means that the tap reached a cell, even if the delegate then refuses the day.
bool CalendarView::tapDate(os::Seconds date) {
    auto cell = cellForDate(date);
    if (!cell || !cell->isReachable()) {
        return false;
    }
    cellTapped(*cell);
    return true;
}

bool CalendarView::swipeToNextMonth() {
    if (!scrollEnabled_) {
        return false;
    }
    // Counts from the chosen month rather than the shown one, so two swipes within one loop turn
    // move two months.
    setCurrentMonth(days_.addingMonths(currentMonth_, 1));
    return true;
}

bool CalendarView::swipeToPreviousMonth() {
    if (!scrollEnabled_) {
        return false;
    }
    setCurrentMonth(days_.addingMonths(currentMonth_, -1));
    return true;
}

void CalendarView::layoutSubviews() {
    const double width = bounds().width() / kDaysPerWeek;
    for (std::size_t index = 0; index < weekdayLabels_.size(); ++index) {
        weekdayLabels_[index]->setFrame({static_cast<double>(index) * width, 0, width, kWeekdayRowHeight});
    }
    // The clamp avoids negative heights in a view shorter than the weekday row. At 350 by 324,
    // cells are 50 wide and (324 - 24) / 6 = 50 high, so cell 9 (column 2, row 1) sits at x 100, y
    // 74.
    const double height = std::max(0.0, bounds().height() - kWeekdayRowHeight) / kWeeks;
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        const double column = static_cast<double>(index % kDaysPerWeek);
        const double row = static_cast<double>(index / kDaysPerWeek);
        cells_[index]->setFrame({column * width, kWeekdayRowHeight + row * height, width, height});
    }
}

}  // namespace sdk
