/*
 * Drives individual widgets: a test makes one directly, feeds it touches, picks or wheel turns as
 * a person would, or sets it from code, and reads back its state. Where reports matter, a
 * ValueChanged action or a delegate records them, and the recorded list or count tells the paths
 * apart: a person's change is reported, while a value set from code or left as it was is not. The
 * picker tests share one small data source whose second wheel can change its row count between
 * reloads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/BadgeView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "support/UiFixture.h"

namespace {

using WidgetTest = lumesca::test::UiFixture;

TEST_F(WidgetTest, ABadgeIsAsWideAsItsTextAndSitsWhereItIsAligned) {
    auto badge = ui::make<ui::BadgeView>(ui::Rect{5, 10, 50, 13});
    badge->setBadgeFont(ui::Font::system(9));
    struct Case {
        const char* text;
        ui::TextAlignment alignment;
    };
    // One badge goes through the cases in turn, so each text and alignment has to replace what the
    // case before it left behind.
    for (const Case& c : {Case{"1", ui::TextAlignment::Right}, Case{"99+", ui::TextAlignment::Right},
                          Case{"12", ui::TextAlignment::Left}, Case{"7", ui::TextAlignment::Center}}) {
        SCOPED_TRACE(c.text);
        badge->setBadgeAlignment(c.alignment);
        badge->setBadgeText(c.text);
        const ui::Rect pill = badge->badgeFrame();
        const double textWidth = ui::TextMetrics::singleLineWidth(c.text, ui::Font::system(9));
        // The pill has two floors, the padded text and its own height. A single digit may be
        // narrower than the pill is high, and then the height decides and the pill comes out
        // round.
        EXPECT_GE(pill.width(), textWidth + 2 * ui::BadgeView::kHorizontalPadding);
        EXPECT_GE(pill.width(), pill.height());  // never narrower than round
        EXPECT_LT(pill.width(), textWidth + 2 * ui::BadgeView::kHorizontalPadding + 1 + pill.height());
        // The frame is in the badge's own coordinates. The badge starts at x = 5 and is 50 wide,
        // yet a right-aligned pill starts at 50 minus its width, not at 55 minus it.
        const double expectedX = c.alignment == ui::TextAlignment::Right    ? 50 - pill.width()
                                 : c.alignment == ui::TextAlignment::Center ? (50 - pill.width()) / 2
                                                                            : 0;
        EXPECT_DOUBLE_EQ(pill.x(), expectedX);
        EXPECT_EQ(badge->pill()->frame(), pill);
        EXPECT_EQ(badge->textLabel()->text(), c.text);
        EXPECT_FALSE(badge->pill()->isHidden());
    }
    badge->setBadgeText("");
    EXPECT_TRUE(badge->pill()->isHidden());
    EXPECT_FALSE(badge->isUserInteractionEnabled());
}

TEST_F(WidgetTest, ASwitchFlipsOnATapButNotOnADragAway) {
    auto toggle = ui::make<ui::Switch>();
    int changes = 0;
    toggle->addAction(ui::ControlEvent::ValueChanged, [&](ui::Control&) { ++changes; });
    toggle->touchDown({10, 10});
    toggle->touchUp({10, 10});
    EXPECT_TRUE(toggle->isOn());
    // The first tap left the switch on. This touch starts inside but is released at x = 200,
    // beyond the switch, so it must not flip it back off.
    toggle->touchDown({10, 10});
    toggle->touchMoved({200, 10});
    toggle->touchUp({200, 10});
    EXPECT_TRUE(toggle->isOn());
    // Setting the switch from code does turn it off but sends no ValueChanged, so the count stays
    // at the 1 from the first tap.
    toggle->setOn(false);
    EXPECT_EQ(changes, 1);
}

TEST_F(WidgetTest, ASliderFollowsTheThumbWithinItsRange) {
    auto slider = ui::make<ui::Slider>(ui::Rect{0, 0, 200, 30});
    slider->setMinimumValue(10);
    slider->setMaximumValue(20);
    std::vector<double> reported;
    slider->addAction(ui::ControlEvent::ValueChanged,
                      [&](ui::Control& c) { reported.push_back(static_cast<ui::Slider&>(c).value()); });
    // Touching at x = 0 gives the minimum, 10, which the slider already holds, so nothing is
    // reported. Moving to 100 of 200 points gives 10 + 100/200 * 10 = 15. At 500 the value stops
    // at 20, and lifting the finger there changes nothing more, which leaves exactly two reports.
    slider->touchDown({0, 15});
    slider->touchMoved({100, 15});
    slider->touchMoved({500, 15});
    slider->touchUp({500, 15});
    EXPECT_EQ(reported, (std::vector<double>{15, 20}));
    // When not continuous, the slider stays silent while the thumb moves and reports once on
    // release. The value comes from the release point: 10 + 40/200 * 10 = 12, a single third
    // entry.
    slider->setContinuous(false);
    slider->touchDown({50, 15});
    slider->touchMoved({40, 15});
    slider->touchUp({40, 15});
    EXPECT_EQ(reported.back(), 12);
    EXPECT_EQ(reported.size(), 3u);
    // Values set from code are held to the range as well: -4 becomes the minimum, 10.
    slider->setValue(-4);
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(WidgetTest, IndicatorsKeepTheirValuesInRange) {
    auto bar = ui::make<ui::ProgressView>();
    bar->setProgress(1.7);
    EXPECT_EQ(bar->progress(), 1.0);
    auto spinner = ui::make<ui::ActivityIndicatorView>();
    // The spinner is visible only while it spins: it starts hidden, and starting and stopping show
    // and hide it again.
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isSpinning());
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());

    auto dots = ui::make<ui::PageControl>(ui::Rect{0, 0, 100, 20});
    dots->setNumberOfPages(3);
    int changes = 0;
    dots->addAction(ui::ControlEvent::ValueChanged, [&](ui::Control&) { ++changes; });
    // A tap at x = 90 of 100 lies in the right part and moves one page on: 0 to 1, then 1 to 2.
    // The third tap finds the last page, so it neither wraps round nor reports, and two changes
    // are counted for three taps.
    for (int tap = 0; tap < 3; ++tap) {
        dots->touchDown({90, 10});
        dots->touchUp({90, 10});
    }
    EXPECT_EQ(dots->currentPage(), 2);
    EXPECT_EQ(changes, 2);
    // The current page was 2. With one page left, the control both hides and pulls the current
    // page back to 0, the last one that exists.
    dots->setHidesForSinglePage(true);
    dots->setNumberOfPages(1);
    EXPECT_TRUE(dots->isHidden());
    EXPECT_EQ(dots->currentPage(), 0);
}

// Hiding for a single page is the control's own: it never shows again what its owner hid.
TEST_F(WidgetTest, APageControlShowsAgainOnlyWhatItHidForASinglePage) {
    struct Case {
        const char* name;
        bool hiddenByOwner;
        bool hidesForSinglePage;
        // Page counts set one after another on the same control; only the state after the last of
        // them is checked.
        std::vector<int> pages;
        bool hidden;
    };
    // The third row is the telling one. A control that simply hid at one page and showed at more
    // would reveal itself at 3, although its owner had hidden it.
    for (const auto& row : {
             Case{"hidden by its owner, one page", true, false, {1}, true},
             Case{"hidden by its owner, pages come and go", true, false, {3, 1, 0, 2}, true},
             Case{"hidden by its owner, hiding for one page", true, true, {1, 3}, true},
             Case{"hiding for one page", false, true, {1}, true},
             Case{"hiding for one page, then more", false, true, {1, 3}, false},
             Case{"shown, one page", false, false, {1}, false},
         }) {
        SCOPED_TRACE(row.name);
        auto dots = ui::make<ui::PageControl>(ui::Rect{0, 0, 100, 20});
        dots->setHidden(row.hiddenByOwner);
        dots->setHidesForSinglePage(row.hidesForSinglePage);
        for (const int pages : row.pages) {
            dots->setNumberOfPages(pages);
        }
        EXPECT_EQ(dots->isHidden(), row.hidden);
    }
}

// Serves as data source and delegate at once. The picker reads the row counts from here, and the
// choices it reports are kept in `picks` as (row, component) pairs in the order they came.
class Grades : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
  public:
    int numberOfComponents(ui::PickerView&) override { return 2; }
    int numberOfRows(ui::PickerView&, int component) override { return component == 0 ? 6 : classes; }
    // Rows count from 0 but titles from 1, so row 2 of the first wheel reads "3年级".
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override {
        return std::to_string(row + 1) + (component == 0 ? "年级" : "班");
    }
    void didSelectRow(ui::PickerView&, int row, int component) override {
        picks.emplace_back(row, component);
    }
    // Rows of the second wheel. A test that changes this must reload component 1 before it looks
    // at the selection.
    int classes = 4;
    std::vector<std::pair<int, int>> picks;
};

TEST_F(WidgetTest, PickersSelectPerWheelAndReportOnlyPeoplesChoices) {
    auto grades = std::make_shared<Grades>();
    auto picker = ui::make<ui::PickerView>();
    picker->setDataSource(grades);
    picker->setDelegate(grades);
    picker->reloadAllComponents();
    // selectRow is the program's own choice and spinTo a person's. Only the spin to row 2 reaches
    // the delegate; row 9 does not exist among the six rows, so that spin returns false and is not
    // recorded.
    picker->selectRow(3, 1);
    EXPECT_TRUE(picker->spinTo(2, 0));
    EXPECT_FALSE(picker->spinTo(9, 0));
    EXPECT_EQ(grades->picks, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(picker->titleForRow(picker->selectedRow(0), 0), "3年级");
    // The second wheel stood at row 3. Cut to two rows, it falls back to the last one, index 1;
    // with no rows at all the selection is -1.
    grades->classes = 2;
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRow(1), 1);
    grades->classes = 0;
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRow(1), -1);
}

TEST_F(WidgetTest, PickerWheelsShareTheWidthUnlessTheDelegateMeasuresThem) {
    class WideFirstWheel : public Grades {
      public:
        std::optional<double> widthForComponent(ui::PickerView&, int component) override {
            // An empty optional means that the delegate leaves this wheel's width to the picker.
            return component == 0 ? std::optional<double>(200) : std::nullopt;
        }
    };
    auto grades = std::make_shared<WideFirstWheel>();
    auto picker = ui::make<ui::PickerView>(ui::Rect{0, 0, 320, ui::PickerView::kHeight});
    // Only the data source is set at first, so the delegate's widths are not asked for and the two
    // wheels halve the 320 points.
    picker->setDataSource(grades);
    picker->reloadAllComponents();
    EXPECT_EQ(picker->widthForComponent(0), 160);
    EXPECT_EQ(picker->rowHeightForComponent(1), ui::PickerView::kDefaultRowHeight);
    picker->setDelegate(grades);
    // Setting the delegate takes effect without another reload. The wheel it does not measure
    // keeps its equal share of 160, not the 120 that the first wheel's 200 would leave over.
    EXPECT_EQ(picker->widthForComponent(0), 200);
    EXPECT_EQ(picker->widthForComponent(1), 160);
}

TEST_F(WidgetTest, DatePickersKeepChoicesWithinBoundsAndOnTheMinuteInterval) {
    auto picker = ui::make<ui::DatePicker>();
    EXPECT_DOUBLE_EQ(picker->date(), now());
    const double start = 1462370400;  // a whole hour
    picker->setMinimumDate(start);
    picker->setMaximumDate(start + 3600);
    // The picker began at the fixture's now(), which lies outside the new bounds, and so it was
    // moved to the nearer one, the minimum.
    EXPECT_DOUBLE_EQ(picker->date(), start);
    picker->setMinuteInterval(5);
    std::vector<double> reported;
    picker->addAction(ui::ControlEvent::ValueChanged,
                      [&](ui::Control&) { reported.push_back(picker->date()); });
    // Seven minutes past the hour lands on the five-minute mark, start + 300. Two hours past is
    // beyond the maximum and becomes start + 3600. Picking that again leaves the date as it was,
    // so there is no third report.
    picker->pick(start + 7 * 60);
    picker->pick(start + 7200);
    picker->pick(start + 7200);
    EXPECT_EQ(reported, (std::vector<double>{start + 300, start + 3600}));
}

// A turned wheel moves its own field: the day wheel goes on through months, an hour or minute wheel turns
// round within its day or hour, as do the month and day wheels of a date within their year and month.
TEST_F(WidgetTest, ADateWheelTurnsItsOwnFieldAndLeavesTheOthers) {
    constexpr double kMonday = 1797291000;  // 2026-12-14 23:30:00 GMT
    constexpr double kDay = 86400;
    constexpr double kHour = 3600;
    struct Case {
        const char* what;
        ui::DatePickerMode mode;
        // Wheels are numbered from the left and what a number means depends on the mode: wheel 0
        // is the day in DateAndTime, the year in Date and the hour in Time.
        int wheel;
        int rows;
        double expected;
    };
    // The start, 23:30 on 14 December, sits at the edge of its day and its year so that wrapping
    // shows. One hour on gives 00:30 of the same day, 23 hours back rather than one forward. One
    // month on gives 14 January 2026, 334 days back. One year on is 365 days, since no 29 February
    // lies between.
    const Case cases[] = {
        {"the day on", ui::DatePickerMode::DateAndTime, 0, 1, kMonday + kDay},
        {"the day back across a month", ui::DatePickerMode::DateAndTime, 0, -14, kMonday - 14 * kDay},
        {"the hour round to midnight of the same day", ui::DatePickerMode::DateAndTime, 1, 1,
         kMonday - 23 * kHour},
        {"the minute back", ui::DatePickerMode::DateAndTime, 2, -1, kMonday - 60},
        {"the year on", ui::DatePickerMode::Date, 0, 1, kMonday + 365 * kDay},
        {"the month round to January of the same year", ui::DatePickerMode::Date, 1, 1, kMonday - 334 * kDay},
        {"the hour of a time", ui::DatePickerMode::Time, 0, -2, kMonday - 2 * kHour},
    };
    for (const auto& turn : cases) {
        SCOPED_TRACE(turn.what);
        auto picker = ui::make<ui::DatePicker>(ui::Rect{0, 0, 320, 216});
        // The zone is fixed before the date is read in fields: elsewhere the same instant may not
        // be 23:30, and the hour wheel would not wrap where the case expects it.
        picker->setTimeZone("GMT");
        picker->setMode(turn.mode);
        picker->setDate(kMonday);
        int changes = 0;
        picker->addAction(ui::ControlEvent::ValueChanged, [&changes](ui::Control&) { ++changes; });
        EXPECT_TRUE(picker->turnWheel(turn.wheel, turn.rows));
        EXPECT_DOUBLE_EQ(picker->date(), turn.expected);
        EXPECT_EQ(changes, 1);
        // The chosen row of the turned wheel is the middle one drawn.
        const auto rows = picker->wheelRows();
        const auto middle = std::ranges::find_if(rows, [&turn](const ui::DatePicker::WheelRow& row) {
            return row.wheel == turn.wheel && row.offset == 0;
        });
        // The search may end without a match, and `middle` must not be dereferenced then, so this
        // check has to stop the test.
        ASSERT_NE(middle, rows.end());
        // The picker is 216 high, so the chosen row is centred at 108.
        EXPECT_DOUBLE_EQ(middle->frame.midY(), 108);
    }
    auto picker = ui::make<ui::DatePicker>(ui::Rect{0, 0, 320, 216});
    EXPECT_FALSE(picker->turnWheel(3, 1));
    picker->setMinimumDate(picker->date());
    // The return value tells whether such a wheel exists, not whether the date moved: wheel 3 gave
    // false, while this turn gives true even though the minimum holds the date where it was.
    EXPECT_TRUE(picker->turnWheel(0, -1));
    EXPECT_DOUBLE_EQ(picker->date(), *picker->minimumDate());
}

}  // namespace
