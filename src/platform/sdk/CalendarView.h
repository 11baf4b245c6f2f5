#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/sdk/CalendarCell.h"
#include "platform/sdk/CalendarDays.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

namespace sdk {

class CalendarView;

// What the calendar shows on a day besides its number; every operation is optional.
class CalendarDataSource {
  public:
    virtual ~CalendarDataSource() = default;
    virtual std::optional<std::string> calendar_subtitleForDate(CalendarView&, os::Seconds /*date*/) {
        return std::nullopt;
    }
    virtual ui::ImagePtr calendar_imageForDate(CalendarView&, os::Seconds /*date*/) { return nullptr; }
    virtual bool calendar_hasEventForDate(CalendarView&, os::Seconds /*date*/) { return false; }
};

// What the calendar asks and tells; every operation is optional.
class CalendarDelegate {
  public:
    virtual ~CalendarDelegate() = default;
    virtual bool calendar_shouldSelectDate(CalendarView&, os::Seconds /*date*/) { return true; }
    virtual void calendar_didSelectDate(CalendarView&, os::Seconds /*date*/) {}
    virtual void calendarCurrentMonthDidChange(CalendarView&) {}
};

enum class CalendarCellShape { Circle, Rectangle };

// Colours and fonts of the days.
struct CalendarAppearance {
    CalendarCellShape cellShape = CalendarCellShape::Circle;
    ui::Font titleFont = ui::Font::system(15);
    ui::Font subtitleFont = ui::Font::system(10);
    ui::Font weekdayFont = ui::Font::system(13);
    ui::Color titleDefaultColor = ui::Color::black();
    ui::Color titleSelectionColor = ui::Color::white();
    ui::Color titleTodayColor = ui::Color::white();
    ui::Color titlePlaceholderColor = ui::Color::lightGray();
    ui::Color titleWeekendColor = ui::Color::black();
    ui::Color weekdayTextColor = ui::Color::rgb(14, 69, 221);
    ui::Color selectionColor = ui::Color::rgb(14, 69, 221);
    ui::Color todayColor = ui::Color::rgb(200, 40, 40);
    ui::Color eventColor = ui::Color::rgb(14, 69, 221);
    // The frame of each day cell (grid lines); none at width 0.
    double cellBorderWidth = 0;
    ui::Color cellBorderColor = ui::Color::lightGray();
};

// A month calendar: a row of weekday names over six weeks of day cells, the days of the neighbouring months
// filling the grid as placeholders. "Today" is the day the view was made (tests may set it). A person taps
// a day to select it and, when scrolling is enabled, swipes to the next or previous month; the app sets the
// month shown with setCurrentMonth().
//
// Subclasses may make their own cells (makeCell) and change each cell's look after the calendar's
// (willDisplayCell). Main thread only.
class CalendarView : public ui::View {
  public:
    static constexpr int kWeeks = 6;
    static constexpr double kWeekdayRowHeight = 24;

    explicit CalendarView(ui::Rect frame = {});
    void init() override;

    void setDelegate(std::weak_ptr<CalendarDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<CalendarDelegate> delegate() const { return delegate_.lock(); }
    // Draws the days again with what the new source says.
    void setDataSource(std::weak_ptr<CalendarDataSource> source);
    std::shared_ptr<CalendarDataSource> dataSource() const { return dataSource_.lock(); }

    CalendarAppearance& appearance() { return appearance_; }
    const CalendarDays& days() const { return days_; }

    os::Seconds today() const { return today_; }
    void setToday(os::Seconds date);

    // The first day of the month chosen last.
    os::Seconds currentMonth() const { return currentMonth_; }
    // The first day of the month the grid shows now.
    os::Seconds shownMonth() const { return shownMonth_; }
    // A date of another month is taken at once; the grid moves to it and the delegate hears of the change on
    // the main loop's next turn. A date of the month already chosen changes nothing.
    void setCurrentMonth(os::Seconds date);

    const std::optional<os::Seconds>& selectedDate() const { return selected_; }
    // Selects a day without asking or telling the delegate; none clears the selection.
    void selectDate(std::optional<os::Seconds> date);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // 1 for Sunday (the default) to 7 for Saturday.
    int firstWeekday() const { return firstWeekday_; }
    void setFirstWeekday(int weekday);

    // Asks the data source again and redraws every day.
    void reloadData();

    // The 42 day cells, week by week.
    const std::vector<std::shared_ptr<CalendarCell>>& cells() const { return cells_; }
    std::shared_ptr<CalendarCell> cellForDate(os::Seconds date) const;
    const std::vector<std::shared_ptr<ui::Label>>& weekdayLabels() const { return weekdayLabels_; }

    // A person's gestures; false when they do nothing.
    bool tapDate(os::Seconds date);
    bool swipeToNextMonth();
    bool swipeToPreviousMonth();

    void layoutSubviews() override;

  protected:
    virtual std::shared_ptr<CalendarCell> makeCell();
    // After the calendar has filled and coloured a cell.
    virtual void willDisplayCell(CalendarCell& /*cell*/) {}

  private:
    void buildCells();
    void showMonth(os::Seconds month);
    void configure(CalendarCell& cell);
    void cellTapped(CalendarCell& cell);
    os::Seconds firstShownDay() const;

    CalendarDays days_;
    CalendarAppearance appearance_;
    std::weak_ptr<CalendarDelegate> delegate_;
    std::weak_ptr<CalendarDataSource> dataSource_;
    os::Seconds today_ = 0;
    os::Seconds currentMonth_ = 0;
    os::Seconds shownMonth_ = 0;
    std::optional<os::Seconds> selected_;
    bool scrollEnabled_ = true;
    int firstWeekday_ = 1;
    std::uint64_t monthChange_ = 0;
    std::vector<std::shared_ptr<CalendarCell>> cells_;
    std::vector<std::shared_ptr<ui::Label>> weekdayLabels_;
    std::vector<std::string> weekdaySymbols_;  // Sunday first, in the device's language
};

}  // namespace sdk
