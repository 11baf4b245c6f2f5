// How a date picker draws its wheels: the rows around each wheel's chosen value, read on the Gregorian
// calendar in the picker's zone.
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
constexpr double kMillisecondsPerSecond = 1000.0;

// A column of the picker: its share of the width, how its titles sit in it, and the title `offset` rows
// below the chosen one (above it when negative).
struct Wheel {
    double share;
    TextAlignment alignment;
    std::function<std::string(int offset)> titleAt;
};

std::unique_ptr<icu::Calendar> wheelCalendar(const std::string& zoneId, os::Seconds moment) {
    auto calendar = os::gregorianCalendarIn(zoneId);
    if (!calendar) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(moment * kMillisecondsPerSecond, status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

int wheelField(const icu::Calendar& calendar, UCalendarDateFields field) {
    UErrorCode status = U_ZERO_ERROR;
    const int value = calendar.get(field, status);
    return U_FAILURE(status) ? 0 : value;
}

// The chosen moment moved `offset` steps of `field`, read back through `read`.
template <class Read>
auto wheelShifted(const icu::Calendar& chosen, UCalendarDateFields field, int offset, Read read) {
    std::unique_ptr<icu::Calendar> shifted(chosen.clone());
    UErrorCode status = U_ZERO_ERROR;
    shifted->add(field, offset, status);
    return read(*shifted);
}

// A wheel of values that turns round (hours, minutes, months, days of a month).
int wheelRound(int value, int offset, int first, int count) {
    const int index = ((value - first + offset) % count + count) % count;
    return first + index;
}

std::string wheelDayTitle(const icu::Calendar& day, const icu::Calendar& today) {
    static constexpr std::array<const char*, 7> kWeekdays = {"周日", "周一", "周二", "周三",
                                                             "周四", "周五", "周六"};
    if (wheelField(day, UCAL_YEAR) == wheelField(today, UCAL_YEAR) &&
        wheelField(day, UCAL_DAY_OF_YEAR) == wheelField(today, UCAL_DAY_OF_YEAR)) {
        return "今天";
    }
    const int weekday = wheelField(day, UCAL_DAY_OF_WEEK) - UCAL_SUNDAY;
    return fmt::format("{}月{}日 {}", wheelField(day, UCAL_MONTH) + 1, wheelField(day, UCAL_DATE),
                       kWeekdays.at(static_cast<std::size_t>(weekday % 7)));
}

std::vector<Wheel> wheelsFor(DatePickerMode mode, const icu::Calendar& chosen, const icu::Calendar& today,
                             int minuteInterval) {
    const int hour = wheelField(chosen, UCAL_HOUR_OF_DAY);
    const int minute = wheelField(chosen, UCAL_MINUTE) / minuteInterval * minuteInterval;
    const Wheel hours{0.25, TextAlignment::Center,
                      [hour](int offset) { return fmt::format("{:02}", wheelRound(hour, offset, 0, 24)); }};
    const Wheel minutes{0.25, TextAlignment::Center, [minute, minuteInterval](int offset) {
                            return fmt::format("{:02}", wheelRound(minute, offset * minuteInterval, 0, 60));
                        }};
    switch (mode) {
        case DatePickerMode::DateAndTime:
            return {{0.5, TextAlignment::Right,
                     [&chosen, &today](int offset) {
                         return wheelShifted(chosen, UCAL_DATE, offset, [&today](const icu::Calendar& day) {
                             return wheelDayTitle(day, today);
                         });
                     }},
                    hours,
                    minutes};
        case DatePickerMode::Date: {
            const int year = wheelField(chosen, UCAL_YEAR);
            const int month = wheelField(chosen, UCAL_MONTH) + 1;
            const int day = wheelField(chosen, UCAL_DATE);
            UErrorCode status = U_ZERO_ERROR;
            const int days = std::max(1, chosen.getActualMaximum(UCAL_DATE, status));
            return {{0.4, TextAlignment::Center,
                     [year](int offset) { return fmt::format("{}年", year + offset); }},
                    {0.3, TextAlignment::Center,
                     [month](int offset) { return fmt::format("{}月", wheelRound(month, offset, 1, 12)); }},
                    {0.3, TextAlignment::Center, [day, days](int offset) {
                         return fmt::format("{}日", wheelRound(day, offset, 1, days));
                     }}};
        }
        case DatePickerMode::Time:
        case DatePickerMode::CountDownTimer:
            break;
    }
    return {{0.5, hours.alignment, hours.titleAt}, {0.5, minutes.alignment, minutes.titleAt}};
}

void drawWheelTitle(Canvas& canvas, const std::string& title, const Rect& row, TextAlignment alignment,
                    const Color& color) {
    const Font font = Font::system(kWheelFontSize);
    const auto layout = TextMetrics::layout(TextMetrics::glyphs(title, font), 0, 1, 0, font.lineHeight());
    drawText(canvas, layout, row, alignment, [&font, &color](std::size_t) {
        return CharacterStyle{font, color, std::nullopt, std::nullopt};
    });
}

}  // namespace

void DatePicker::drawContent(Canvas& canvas) const {
    const std::string zone = timeZone_.empty() ? os::Device::current().timeZone() : timeZone_;
    const auto chosen = wheelCalendar(zone, date_);
    const auto today = wheelCalendar(zone, os::now());
    if (!chosen || !today) {
        return;
    }
    const Rect area = bounds();
    const double middle = area.midY();
    // The rows that show whole above and below the chosen one.
    const int around = static_cast<int>((area.height() / 2 - kWheelRowHeight / 2) / kWheelRowHeight);
    double x = area.minX();
    for (const auto& wheel : wheelsFor(mode_, *chosen, *today, minuteInterval_)) {
        const double width = area.width() * wheel.share;
        // A title set right keeps a little room from the next wheel, as the phone's day wheel does.
        const double inset = wheel.alignment == TextAlignment::Right ? 12 : 0;
        for (int offset = -around; offset <= around; ++offset) {
            const Rect row{x, middle - kWheelRowHeight / 2 + offset * kWheelRowHeight, width - inset,
                           kWheelRowHeight};
            const double fade = 1.0 - 0.25 * std::abs(offset);
            const Color color = offset == 0 ? Color::black() : Color::rgb(142, 142, 147, fade);
            drawWheelTitle(canvas, wheel.titleAt(offset), row, wheel.alignment, color);
        }
        x += width;
    }
    const double hairline = 1.0 / canvas.scale();
    const Color line = Color::rgb(200, 199, 204);
    for (const double y : {middle - kWheelRowHeight / 2, middle + kWheelRowHeight / 2 - hairline}) {
        canvas.fillRect({area.minX(), y, area.width(), hairline}, line);
    }
}

}  // namespace ui
