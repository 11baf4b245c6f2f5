// Relative time texts, date formatting and parsing, and the room a text takes.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "api/CommonHelper.h"
#include "foundation/DateExtensions.h"
#include "platform/os/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace lumesca {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
// Calendar days are counted in China's time, UTC+8, wherever the device is.
constexpr std::int64_t kChinaOffset = 8 * kSecondsPerHour;

constexpr double kTextViewSideInsets = 16;
constexpr double kTextViewVerticalInsets = 6;

}  // namespace

std::string CommonHelper::timeToString(std::int32_t unixSeconds) {
    const auto now = static_cast<std::int64_t>(os::now());
    // Widened to 64 bits before the subtraction, so the difference cannot overflow the 32-bit
    // range of the argument.
    const std::int64_t then = unixSeconds;
    const std::int64_t elapsed = now - then;
    // A time in the future gives a negative difference and also lands here, so a server clock
    // running slightly ahead reads as just now.
    if (elapsed < kSecondsPerMinute) {
        return "刚刚";
    }
    if (elapsed < kSecondsPerHour) {
        // Whole-number division drops the remainder: 119 seconds are 1 minute, and 3599 are 59.
        // The hours below work the same way, so 7199 seconds are 1 hour.
        return fmt::format("{}分钟前", elapsed / kSecondsPerMinute);
    }
    if (elapsed < kSecondsPerDay) {
        return fmt::format("{}小时前", elapsed / kSecondsPerHour);
    }
    // Each time is shifted to UTC+8 and cut down to its day number before subtracting, so
    // midnights are counted, not spans of 24 hours. From 23:00 to 01:00 two dates later is only 26
    // hours: with then = 54000 and now = 147600 the day numbers are 0 and 2, which gives 2 days.
    const std::int64_t days = (now + kChinaOffset) / kSecondsPerDay - (then + kChinaOffset) / kSecondsPerDay;
    return fmt::format("{}天前", days);
}

std::string CommonHelper::getFormatterDateStringFromDate_andFormatter(os::Seconds date,
                                                                      std::string_view pattern) {
    // The locale is read from the device on each call, here and in the parsing method below, so
    // both interpret a pattern by the same rules as long as the device's locale does not change in
    // between.
    return DateExtensions::stringWithFormat_locale(date, pattern, os::Device::current().locale());
}

std::optional<os::Seconds> CommonHelper::getFormatterDateFromString_andFormatter(std::string_view text,
                                                                                 std::string_view pattern) {
    return DateExtensions::dateWithString_format_locale(text, pattern, os::Device::current().locale());
}

CommonHelper::DateComponents CommonHelper::getDateComponentFromDate(os::Seconds date) {
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // field added to DateComponents has to take the same place in both.
    return {.year = DateExtensions::year(date),
            .month = DateExtensions::month(date),
            .day = DateExtensions::day(date),
            .hour = DateExtensions::hour(date),
            .minute = DateExtensions::minute(date),
            .second = DateExtensions::second(date),
            .weekday = DateExtensions::weekday(date)};
}

double CommonHelper::getTextViewHeight_withWidth_sizeOfFont_addtion(std::string_view text, double width,
                                                                    double fontSize, double addition) {
    // The insets are taken off the wrapping width only: a width of 200 wraps at 184, and the
    // measured height then gets the caller's addition and nothing else.
    const double wrapWidth = width - kTextViewSideInsets;
    // A text view narrower than its insets still wraps at every word rather than not at all.
    const ui::Size size =
        ui::TextMetrics::measure(text, ui::Font::system(fontSize), std::max(wrapWidth, 1.0));
    return size.height + addition;
}

double CommonHelper::getTextViewWidth_withHeight_sizeOfFont_addtion(std::string_view text, double height,
                                                                    double fontSize, double addition) {
    const ui::Font font = ui::Font::system(fontSize);
    // Only the lines that fit the height count.
    const int lines =
        std::max(1, static_cast<int>(std::floor((height - kTextViewVerticalInsets) / font.lineHeight())));
    // Lines wrap at the full width of the screen, as the height sets only how many of them are
    // measured; the addition is put on afterwards and can take the result beyond the screen's
    // width.
    const ui::Size size = ui::TextMetrics::measure(text, font, ui::Screen::main().width(), lines);
    return size.width + addition;
}

}  // namespace lumesca
