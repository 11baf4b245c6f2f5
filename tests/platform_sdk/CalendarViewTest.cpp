/*
 * Checks a month calendar against a fixed clock and time zone: how it lays out six weeks, when a
 * month change shows, what a tap selects and what a subclass can add to the cells. Each view test
 * builds its calendar through the fixture, which wires one recording object in as both delegate
 * and data source, then compares the recorded dates with dates computed in the same zone. Month
 * changes are reported on a later turn of the run loop, so those tests run the pending work before
 * reading the record. The last test needs no view and checks the date arithmetic alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/os/Device.h"
#include "platform/sdk/CalendarView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace sdk::test {
namespace {

// 2016-05-04 21:07:09 in Shanghai, where the tests' clock starts.
constexpr const char* kZone = "Asia/Shanghai";

// Plays both roles the calendar talks to. Answers come from fields that a test sets beforehand,
// and calls are appended to vectors, so a test can check their number and order.
class Attendance : public CalendarDelegate, public CalendarDataSource {
  public:
    bool calendar_shouldSelectDate(CalendarView&, os::Seconds) override { return allowSelection; }
    void calendar_didSelectDate(CalendarView&, os::Seconds date) override { selected.push_back(date); }
    void calendarCurrentMonthDidChange(CalendarView& calendar) override {
        // Reads the month from the calendar during the callback, so the record also shows that the
        // new month is already in place when the delegate hears of it.
        months.push_back(calendar.currentMonth());
    }
    std::optional<std::string> calendar_subtitleForDate(CalendarView&, os::Seconds) override {
        return subtitle;
    }

    bool allowSelection = true;
    // Handed out for whichever date is asked about; while unset, no day has a subtitle.
    std::optional<std::string> subtitle;
    std::vector<os::Seconds> selected;
    std::vector<os::Seconds> months;
};

// The app's additions: a mark in the corner of each day, and numbers of other months not shown.
class MarkedCell : public CalendarCell {
  public:
    void init() override {
        CalendarCell::init();
        mark = ui::make<ui::ImageView>();
        addSubview(mark);
    }
    std::shared_ptr<ui::ImageView> mark;
};

class MarkedCalendar : public CalendarView {
  public:
    using CalendarView::CalendarView;
    // Matched by exact equality with a cell's date, so entries must be starts of days in the
    // calendar's own zone. Being a plain field, it redraws nothing when changed; call reloadData()
    // afterwards.
    std::vector<os::Seconds> marked;

  protected:
    std::shared_ptr<CalendarCell> makeCell() override { return ui::make<MarkedCell>(); }
    void willDisplayCell(CalendarCell& cell) override {
        // The cast relies on makeCell() above producing this type. The local name hides the member
        // vector, which is why the search below goes through this->marked.
        auto& marked = static_cast<MarkedCell&>(cell);
        const bool hasMark = !cell.isPlaceholder() && std::find(this->marked.begin(), this->marked.end(),
                                                                cell.date()) != this->marked.end();
        // Sets the image in both cases, with null for no mark, so that a cell drawn again for
        // another date does not keep its earlier mark. The title's hidden flag below is written
        // both ways for the same reason.
        marked.mark->setImage(hasMark ? ui::Image::named("attendance_normal_parent_image") : nullptr);
        cell.titleLabel()->setHidden(cell.isPlaceholder());
    }
};

class CalendarViewTest : public SdkFixture {
  protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // The zone is set before a test makes its calendar, so that today and the month starts
        // agree with the dates from day().
        os::Device::current().setTimeZone(kZone);
    }

    template <class Calendar = CalendarView>
    std::shared_ptr<Calendar> makeCalendar() {
        // Seven columns share 350 points, so each is 50 wide, and six rows of 50 leave the rest of
        // the height to the weekday row. The frame check on cell 8 depends on these numbers.
        auto calendar = ui::make<Calendar>(ui::Rect{0, 0, 350, 324});
        calendar->setDelegate(page);
        calendar->setDataSource(page);
        calendar->layoutIfNeeded();
        return calendar;
    }

    // Uses the same zone as the device, so its results can be compared with the calendar's dates
    // for exact equality.
    os::Seconds day(int year, int month, int dayOfMonth) const {
        return days.dayStart(year, month, dayOfMonth);
    }

    CalendarDays days{kZone};
    std::shared_ptr<Attendance> page = std::make_shared<Attendance>();
};

TEST_F(CalendarViewTest, TheMonthOfTodayFillsSixWeeksWithItsNeighbours) {
    auto calendar = makeCalendar();
    EXPECT_EQ(calendar->today(), day(2016, 5, 4));
    EXPECT_EQ(calendar->currentMonth(), day(2016, 5, 1));
    ASSERT_EQ(calendar->cells().size(), 42u);
    EXPECT_EQ(calendar->weekdayLabels().front()->text(), "日") << "the device speaks Chinese";

    const auto& cells = calendar->cells();
    EXPECT_EQ(cells[0]->date(), day(2016, 5, 1)) << "1 May 2016 was a Sunday";
    EXPECT_FALSE(cells[0]->isPlaceholder());
    EXPECT_TRUE(cells[0]->isWeekend());
    // Index 0 is 1 May, so index 30 is 31 May and index 31 is 1 June, the first day outside the
    // month. Counting on, index 41 is 11 June.
    EXPECT_TRUE(cells[31]->isPlaceholder());
    EXPECT_EQ(cells[41]->date(), day(2016, 6, 11));

    const auto today = calendar->cellForDate(day(2016, 5, 4));
    ASSERT_TRUE(today);
    EXPECT_TRUE(today->isToday());
    EXPECT_EQ(today->displayedText(), "4");
    EXPECT_FALSE(today->backgroundLayer()->isHidden());
    EXPECT_EQ(today->titleLabel()->textColor(), calendar->appearance().titleTodayColor);
    EXPECT_TRUE(cells[1]->backgroundLayer()->isHidden());
    EXPECT_EQ(cells[31]->titleLabel()->textColor(), calendar->appearance().titlePlaceholderColor);
    // Index 8 is the second row and second column (8 = 1 * 7 + 1), hence one cell width across and
    // one cell height below the weekday row.
    EXPECT_EQ(cells[8]->frame(), (ui::Rect{50, CalendarView::kWeekdayRowHeight + 50, 50, 50}));
}

TEST_F(CalendarViewTest, ANewMonthIsTakenAtOnceAndShownAndReportedOnTheNextTurn) {
    auto calendar = makeCalendar();
    calendar->setCurrentMonth(day(2016, 6, 15));
    EXPECT_EQ(calendar->currentMonth(), day(2016, 6, 1));
    EXPECT_EQ(calendar->shownMonth(), day(2016, 5, 1));
    EXPECT_TRUE(page->months.empty());
    // A second date in June before the pending work runs. It names the same month as the first, so
    // a single report is still expected.
    calendar->setCurrentMonth(day(2016, 6, 30));
    runPending();
    EXPECT_EQ(page->months, std::vector<os::Seconds>{day(2016, 6, 1)}) << "once per change";
    // 1 June 2016 was a Wednesday, so the grid starts on the Sunday before, 29 May, and the month
    // itself begins at index 3.
    EXPECT_EQ(calendar->cells()[0]->date(), day(2016, 5, 29));
    EXPECT_TRUE(calendar->cells()[0]->isPlaceholder());
    EXPECT_EQ(calendar->cells()[3]->date(), day(2016, 6, 1));
}

TEST_F(CalendarViewTest, SelectingDays) {
    auto calendar = makeCalendar();
    EXPECT_TRUE(calendar->tapDate(day(2016, 5, 10)));
    EXPECT_EQ(page->selected, std::vector<os::Seconds>{day(2016, 5, 10)});
    EXPECT_TRUE(calendar->cellForDate(day(2016, 5, 10))->isSelected());
    EXPECT_EQ(calendar->cellForDate(day(2016, 5, 10))->titleLabel()->textColor(),
              calendar->appearance().titleSelectionColor);

    calendar->tapDate(day(2016, 5, 10));
    EXPECT_EQ(page->selected.size(), 1u) << "the selected day again does nothing";

    // 2 June is visible in May's grid as a placeholder, so it can be tapped without being
    // selectable.
    calendar->tapDate(day(2016, 6, 2));
    EXPECT_EQ(page->selected.size(), 1u) << "a day of the next month is not reported";
    EXPECT_FALSE(calendar->selectedDate()) << "but it takes the selection away";
    EXPECT_FALSE(calendar->cellForDate(day(2016, 5, 10))->isSelected());

    // The selection is already empty here, so finding it still empty after the tap shows that the
    // delegate's refusal kept 12 May from being taken.
    page->allowSelection = false;
    calendar->tapDate(day(2016, 5, 12));
    EXPECT_FALSE(calendar->selectedDate());
    EXPECT_FALSE(calendar->tapDate(day(2017, 1, 1))) << "not in the grid";
}

TEST_F(CalendarViewTest, TheAppsCalendarAddsItsMarksToEveryCellItDraws) {
    auto calendar = makeCalendar<MarkedCalendar>();
    calendar->marked = {day(2016, 5, 3), day(2016, 6, 1)};
    calendar->reloadData();
    // Dereferences the found cell without a check, so it may be asked only about dates in the grid
    // on show.
    auto markOf = [&calendar](os::Seconds date) {
        return static_cast<MarkedCell&>(*calendar->cellForDate(date)).mark->image();
    };
    EXPECT_TRUE(markOf(day(2016, 5, 3)));
    EXPECT_FALSE(markOf(day(2016, 5, 4)));
    EXPECT_FALSE(markOf(day(2016, 6, 1))) << "no marks on the days of other months";
    EXPECT_TRUE(calendar->cellForDate(day(2016, 6, 1))->titleLabel()->isHidden());

    // The same date was a placeholder in May's grid. Once June is shown it belongs to the month,
    // and its mark appears without another reloadData().
    calendar->setCurrentMonth(day(2016, 6, 1));
    runPending();
    EXPECT_TRUE(markOf(day(2016, 6, 1))) << "redrawn for the new month";
}

TEST_F(CalendarViewTest, SwipingChangesMonthsOnlyWhenScrollingIsOn) {
    auto calendar = makeCalendar();
    calendar->setScrollEnabled(false);
    EXPECT_FALSE(calendar->swipeToNextMonth());
    calendar->setScrollEnabled(true);
    EXPECT_TRUE(calendar->swipeToPreviousMonth());
    runPending();
    EXPECT_EQ(page->months, std::vector<os::Seconds>{day(2016, 4, 1)});
}

TEST_F(CalendarViewTest, SubtitlesMoveTheNumberUp) {
    // Set before the calendar is made, because makeCalendar() lays it out at once and the cells
    // take their subtitles from the data source.
    page->subtitle = "请假";
    auto calendar = makeCalendar();
    const auto cell = calendar->cells()[10];
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->subtitleLabel()->text(), "请假");
    EXPECT_LT(cell->titleLabel()->frame().height(), cell->bounds().height() * 5 / 6);
}

TEST(CalendarDaysTest, DayAndMonthArithmetic) {
    const CalendarDays shanghai("Asia/Shanghai");
    EXPECT_EQ(shanghai.dayStart(2016, 5, 4), 1462291200.0)
        << "midnight in Shanghai is 16:00 UTC the day before";
    // This moment is 76029 seconds after midnight, which is 21:07:09 in Shanghai.
    EXPECT_EQ(shanghai.startOfDay(1462367229.0), 1462291200.0);
    // February has no 31st, so adding a month stops at its last day, the 29th in a leap year.
    EXPECT_EQ(shanghai.civil(shanghai.addingMonths(shanghai.dayStart(2016, 1, 31), 1)),
              (CivilDate{2016, 2, 29}));
    // Month 13 carries over into January of the next year.
    EXPECT_EQ(shanghai.civil(shanghai.dayStart(2016, 13, 1)), (CivilDate{2017, 1, 1}));
    EXPECT_EQ(shanghai.civil(shanghai.addingDays(shanghai.dayStart(2016, 3, 1), -1)),
              (CivilDate{2016, 2, 29}));
    EXPECT_EQ(shanghai.daysInMonth(shanghai.dayStart(2016, 2, 10)), 29);
    // Weekdays count from Sunday as 1, which makes Wednesday 4.
    EXPECT_EQ(shanghai.weekday(shanghai.dayStart(2016, 5, 4)), 4) << "a Wednesday";

    const CalendarDays newYork("America/New_York");
    const auto springForward = newYork.dayStart(2016, 3, 13);
    // Clocks in New York went forward on 13 March 2016, so that day had 23 hours. Adding a flat
    // 86400 seconds would land at 01:00 on the 14th instead of midnight.
    EXPECT_EQ(newYork.addingDays(springForward, 1) - springForward, 23 * 3600.0)
        << "days follow the local clock";
    EXPECT_TRUE(newYork.isSameMonth(springForward, newYork.dayStart(2016, 3, 31)));
    EXPECT_FALSE(newYork.isSameDay(springForward, newYork.addingDays(springForward, 1)));
}

}  // namespace
}  // namespace sdk::test
