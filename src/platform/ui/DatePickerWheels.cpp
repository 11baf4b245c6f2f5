// How a date picker draws and turns its wheels: the rows around each wheel's chosen value, read on the
// Gregorian calendar in the picker's zone.
#include <unicode/calendar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/os/Device.h"
#include "platform/os/ZoneCalendar.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TextDrawing.h"

namespace ui {
namespace {

constexpr double kWheelRowHeight = 32;
constexpr double kWheelFontSize = 20;
// ICU calendars count time in milliseconds, while os::Seconds counts seconds.
constexpr double kMillisecondsPerSecond = 1000.0;

// A column of the picker: its share of the width, how its titles sit in it, the title `offset` rows below
// the chosen one (above it when negative), and the calendar field a row of it stands for, `step` of them,
// turning round within the next larger field or going on through it.
struct Wheel {
    double share;
    TextAlignment alignment;
    std::function<std::string(int offset)> titleAt;
    UCalendarDateFields field;
    int step = 1;
    // Decides how turnWheel moves the calendar: roll when true, add when false.
    bool turnsRound = true;
};

// Returns null when the zone yields no calendar or the time cannot be set, so callers must check
// before using it.
std::unique_ptr<icu::Calendar> wheelCalendar(const std::string& zoneId, os::Seconds moment) {
    auto calendar = os::gregorianCalendarIn(zoneId);
    if (!calendar) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(moment * kMillisecondsPerSecond, status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

// A failed read gives 0 rather than an error, which callers treat like any other value.
int wheelField(const icu::Calendar& calendar, UCalendarDateFields field) {
    UErrorCode status = U_ZERO_ERROR;
    const int value = calendar.get(field, status);
    return U_FAILURE(status) ? 0 : value;
}

// The chosen moment moved `offset` steps of `field`, read back through `read`.
template <class Read>
auto wheelShifted(const icu::Calendar& chosen, UCalendarDateFields field, int offset, Read read) {
    // The shift is made on a clone, so `chosen` stays put and each row's offset counts from the
    // same moment.
    std::unique_ptr<icu::Calendar> shifted(chosen.clone());
    UErrorCode status = U_ZERO_ERROR;
    shifted->add(field, offset, status);
    return read(*shifted);
}

// A wheel of values that turns round (hours, minutes, months, days of a month).
int wheelRound(int value, int offset, int first, int count) {
    // In C++ the remainder of a negative number is negative, hence the added count and second
    // remainder: hour 1 moved by -3 gives -2, then 22. Subtracting `first` makes the values start
    // at 0, so month 12 moved by 1 gives index 0, which is month 1.
    const int index = ((value - first + offset) % count + count) % count;
    return first + index;
}

std::string wheelDayTitle(const icu::Calendar& day, const icu::Calendar& today) {
    static constexpr std::array<const char*, 7> kWeekdays = {"周日", "周一", "周二", "周三",
                                                             "周四", "周五", "周六"};
    // Year and day of the year together identify a day. Both calendars must be in the same zone
    // for the comparison to hold, which the callers ensure by building them from one zone.
    if (wheelField(day, UCAL_YEAR) == wheelField(today, UCAL_YEAR) &&
        wheelField(day, UCAL_DAY_OF_YEAR) == wheelField(today, UCAL_DAY_OF_YEAR)) {
        return "今天";
    }
    // ICU numbers Sunday as 1, so subtracting it gives the index into the table, which starts with
    // Sunday. Its months start at 0, hence the 1 added to the month below.
    const int weekday = wheelField(day, UCAL_DAY_OF_WEEK) - UCAL_SUNDAY;
    return fmt::format("{}月{}日 {}", wheelField(day, UCAL_MONTH) + 1, wheelField(day, UCAL_DATE),
                       kWeekdays.at(static_cast<std::size_t>(weekday % 7)));
}

// Builds the wheels from left to right for a mode, with shares that add up to the full width. The
// day wheel's titles hold references to both calendars, so the returned wheels must not outlive
// them.
std::vector<Wheel> wheelsFor(DatePickerMode mode, const icu::Calendar& chosen, const icu::Calendar& today,
                             int minuteInterval) {
    const int hour = wheelField(chosen, UCAL_HOUR_OF_DAY);
    // Integer division rounds down to a row the wheel offers: minute 47 with an interval of 15
    // shows as 45. Only the titles use this value; turning starts from the calendar's own minute.
    const int minute = wheelField(chosen, UCAL_MINUTE) / minuteInterval * minuteInterval;
    const Wheel hours{0.25, TextAlignment::Center,
                      [hour](int offset) { return fmt::format("{:02}", wheelRound(hour, offset, 0, 24)); },
                      UCAL_HOUR_OF_DAY};
    const Wheel minutes{0.25, TextAlignment::Center,
                        [minute, minuteInterval](int offset) {
                            return fmt::format("{:02}", wheelRound(minute, offset * minuteInterval, 0, 60));
                        },
                        UCAL_MINUTE, minuteInterval};
    switch (mode) {
        case DatePickerMode::DateAndTime:
            return {{0.5, TextAlignment::Right,
                     [&chosen, &today](int offset) {
                         // The shift uses add, so the titles run on across month and year ends:
                         // the row below 31 January is 1 February.
                         return wheelShifted(chosen, UCAL_DATE, offset, [&today](const icu::Calendar& day) {
                             return wheelDayTitle(day, today);
                         });
                     },
                     UCAL_DATE, 1, false},
                    hours,
                    minutes};
        case DatePickerMode::Date: {
            const int year = wheelField(chosen, UCAL_YEAR);
            const int month = wheelField(chosen, UCAL_MONTH) + 1;
            const int day = wheelField(chosen, UCAL_DATE);
            UErrorCode status = U_ZERO_ERROR;
            // The day wheel turns round within the length of the chosen month. The lower limit of
            // 1 keeps wheelRound from dividing by zero if the lookup yields 0.
            const int days = std::max(1, chosen.getActualMaximum(UCAL_DATE, status));
            return {
                {0.4, TextAlignment::Center,
                 [year](int offset) { return fmt::format("{}年", year + offset); }, UCAL_YEAR, 1, false},
                {0.3, TextAlignment::Center,
                 [month](int offset) { return fmt::format("{}月", wheelRound(month, offset, 1, 12)); },
                 UCAL_MONTH},
                {0.3, TextAlignment::Center,
                 [day, days](int offset) { return fmt::format("{}日", wheelRound(day, offset, 1, days)); },
                 UCAL_DATE}};
        }
        case DatePickerMode::Time:
        case DatePickerMode::CountDownTimer:
            break;
    }
    // The same hour and minute wheels are rebuilt with half the width each, as there is no day
    // wheel beside them. The minute step must be carried over, or a row would move by one minute
    // instead of the interval.
    return {{0.5, hours.alignment, hours.titleAt, hours.field},
            {0.5, minutes.alignment, minutes.titleAt, minutes.field, minutes.step}};
}

void drawWheelTitle(Canvas& canvas, const std::string& title, const Rect& row, TextAlignment alignment,
                    const Color& color) {
    const Font font = Font::system(kWheelFontSize);
    const auto layout = TextMetrics::layout(TextMetrics::glyphs(title, font), 0, 1, 0, font.lineHeight());
    // The whole title has one style, so the character index is ignored.
    drawText(canvas, layout, row, alignment, [&font, &color](std::size_t) {
        return CharacterStyle{font, color, std::nullopt, std::nullopt};
    });
}

}  // namespace

std::vector<DatePicker::WheelRow> DatePicker::wheelRows() const {
    // An empty zone means the device's, looked up on each call, so a picker without its own zone
    // follows the device's current one.
    const std::string zone = timeZone_.empty() ? os::Device::current().timeZone() : timeZone_;
    const auto chosen = wheelCalendar(zone, date_);
    const auto today = wheelCalendar(zone, os::now());
    if (!chosen || !today) {
        return {};
    }
    const Rect area = bounds();
    const double middle = area.midY();
    // The rows that show whole above and below the chosen one.
    const int around = static_cast<int>((area.height() / 2 - kWheelRowHeight / 2) / kWheelRowHeight);
    std::vector<WheelRow> rows;
    double x = area.minX();
    int index = 0;
    for (const auto& wheel : wheelsFor(mode_, *chosen, *today, minuteInterval_)) {
        const double width = area.width() * wheel.share;
        // A title set right keeps a little room from the next wheel, as the phone's day wheel does.
        const double inset = wheel.alignment == TextAlignment::Right ? 12 : 0;
        // In a picker 216 high, (108 - 16) / 32 = 2.875 is cut to 2, giving five rows from -2 to
        // 2. The row at -1 then starts at 108 - 16 - 32 = 60 when the bounds start at 0. A height
        // of 0 gives -0.5, which is cut to 0, so the chosen row is still listed.
        for (int offset = -around; offset <= around; ++offset) {
            rows.push_back({index, offset, wheel.titleAt(offset),
                            Rect{x, middle - kWheelRowHeight / 2 + offset * kWheelRowHeight, width - inset,
                                 kWheelRowHeight},
                            wheel.alignment});
        }
        x += width;
        ++index;
    }
    return rows;
}

// Moves a calendar set to the chosen moment and hands the result to pick, which applies the
// enabled check, snapping and bounds and sends the event. True therefore means that the wheel
// exists and could be moved, not that the date changed.
bool DatePicker::turnWheel(int wheel, int rows) {
    const std::string zone = timeZone_.empty() ? os::Device::current().timeZone() : timeZone_;
    const auto chosen = wheelCalendar(zone, date_);
    const auto today = wheelCalendar(zone, os::now());
    if (!chosen || !today) {
        return false;
    }
    const auto wheels = wheelsFor(mode_, *chosen, *today, minuteInterval_);
    if (wheel < 0 || static_cast<std::size_t>(wheel) >= wheels.size()) {
        return false;
    }
    const Wheel& turned = wheels[static_cast<std::size_t>(wheel)];
    UErrorCode status = U_ZERO_ERROR;
    // Rolling leaves the larger fields alone: 23:00 turned by two hours becomes 01:00 on the same
    // day. Adding carries over, so a day wheel turned past the end of a month goes into the next
    // one.
    if (turned.turnsRound) {
        chosen->roll(turned.field, rows * turned.step, status);
    } else {
        chosen->add(turned.field, rows * turned.step, status);
    }
    // ICU calls do nothing once the status holds a failure, so the single check below covers both
    // the move and this read.
    const UDate moved = chosen->getTime(status);
    if (U_FAILURE(status)) {
        return false;
    }
    pick(moved / kMillisecondsPerSecond);
    return true;
}

void DatePicker::drawContent(Canvas& canvas) const {
    const Rect area = bounds();
    for (const auto& row : wheelRows()) {
        // Each row away from the middle loses a quarter of its opacity: 0.75 for the neighbours,
        // 0.5 two rows away and 0 at four.
        const double fade = 1.0 - 0.25 * std::abs(row.offset);
        const Color color = row.offset == 0 ? Color::black() : Color::rgb(142, 142, 147, fade);
        drawWheelTitle(canvas, row.title, row.frame, row.alignment, color);
    }
    const double middle = area.midY();
    // Dividing by the canvas scale thins the line as the scale grows: 0.5 at a scale of 2.
    const double hairline = 1.0 / canvas.scale();
    const Color line = Color::rgb(200, 199, 204);
    // The lower line is raised by its own thickness, so both lines lie inside the middle row's 32
    // units.
    for (const double y : {middle - kWheelRowHeight / 2, middle + kWheelRowHeight / 2 - hairline}) {
        canvas.fillRect({area.minX(), y, area.width(), hairline}, line);
    }
}

}  // namespace ui
