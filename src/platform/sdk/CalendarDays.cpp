/*
 * Answers questions about days and months in one time zone by moving a single ICU calendar to the
 * moment asked about and reading it back. The instance methods are const yet share and change that
 * calendar, so none may rely on where an earlier call left it, and one object must not be used
 * from two threads at once. Day results are built from year, month and day rather than from
 * seconds, which keeps them right across clock changes.
 */
#include "platform/sdk/CalendarDays.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>

#include "platform/os/Device.h"
#include "platform/os/ZoneCalendar.h"

namespace sdk {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

std::unique_ptr<icu::Calendar> gregorianCalendar(const std::string& zoneId) {
    auto calendar = os::gregorianCalendarIn(zoneId);
    if (!calendar) {
        UErrorCode status = U_ZERO_ERROR;
        // This constructor takes the system's default zone and locale, not `zoneId`.
        calendar = std::make_unique<icu::GregorianCalendar>(status);
    }
    return calendar;
}

int field(const icu::Calendar& calendar, UCalendarDateFields which) {
    UErrorCode status = U_ZERO_ERROR;
    const int value = calendar.get(which, status);
    return U_FAILURE(status) ? 0 : value;
}

}  // namespace

struct CalendarDays::Engine {
    std::unique_ptr<icu::Calendar> calendar;
};

CalendarDays::CalendarDays(const std::string& timeZoneId)
    : zone_(timeZoneId), engine_(std::make_unique<Engine>(Engine{gregorianCalendar(zone_)})) {}

CalendarDays::CalendarDays() : CalendarDays(os::Device::current().timeZone()) {}

// Defined here because destroying the engine needs its complete type.
CalendarDays::~CalendarDays() = default;

void CalendarDays::setMoment(os::Seconds moment) const {
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts time in milliseconds, os::Seconds in seconds.
    engine_->calendar->setTime(moment * kMillisecondsPerSecond, status);
}

os::Seconds CalendarDays::moment() const {
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = engine_->calendar->getTime(status);
    return U_FAILURE(status) ? 0 : time / kMillisecondsPerSecond;
}

os::Seconds CalendarDays::startOfDay(os::Seconds moment) const {
    const CivilDate date = civil(moment);
    return dayStart(date.year, date.month, date.day);
}

os::Seconds CalendarDays::startOfMonth(os::Seconds moment) const {
    const CivilDate date = civil(moment);
    return dayStart(date.year, date.month, 1);
}

// Gives the start of the target day, dropping the time of day. Adding 86400 seconds per day would
// miss midnight when a day has 23 or 25 hours. The day number may run past the month: 31 January
// plus 1 asks dayStart for 32 January, which is 1 February.
os::Seconds CalendarDays::addingDays(os::Seconds moment, int days) const {
    const CivilDate date = civil(startOfDay(moment));
    return dayStart(date.year, date.month, date.day + days);
}

os::Seconds CalendarDays::addingMonths(os::Seconds moment, int months) const {
    setMoment(moment);
    UErrorCode status = U_ZERO_ERROR;
    // Unlike addingDays, this keeps the time of day, and ICU pins a day the new month lacks: 31
    // January plus one month is 28 February, or the 29th in a leap year.
    engine_->calendar->add(UCAL_MONTH, months, status);
    return this->moment();
}

os::Seconds CalendarDays::dayStart(int year, int month, int day) const {
    // set() leaves the milliseconds alone, so without clear() those of the last moment would leak
    // into the result.
    engine_->calendar->clear();
    engine_->calendar->set(year, month - 1, 1, 0, 0, 0);
    UErrorCode status = U_ZERO_ERROR;
    // Starts from the 1st and moves by days, so any day number works: day 0 is the last day of the
    // month before.
    engine_->calendar->add(UCAL_DATE, day - 1, status);
    return moment();
}

CivilDate CalendarDays::civil(os::Seconds moment) const {
    setMoment(moment);
    // ICU counts months from 0, while CivilDate counts from 1.
    return {field(*engine_->calendar, UCAL_YEAR), field(*engine_->calendar, UCAL_MONTH) + 1,
            field(*engine_->calendar, UCAL_DATE)};
}

int CalendarDays::weekday(os::Seconds moment) const {
    setMoment(moment);
    // Runs from 1 for Sunday to 7 for Saturday.
    return field(*engine_->calendar, UCAL_DAY_OF_WEEK);
}

int CalendarDays::daysInMonth(os::Seconds moment) const {
    setMoment(moment);
    UErrorCode status = U_ZERO_ERROR;
    // Depends on the month and year just set, so February gives 28 or 29.
    const int days = engine_->calendar->getActualMaximum(UCAL_DATE, status);
    return U_FAILURE(status) ? 0 : days;
}

bool CalendarDays::isSameDay(os::Seconds first, os::Seconds second) const {
    // Compares dates in this zone, not distance: 23:59 and 00:01 are two minutes apart but on
    // different days.
    return civil(first) == civil(second);
}

bool CalendarDays::isSameMonth(os::Seconds first, os::Seconds second) const {
    // civil returns plain values, so the second call may move the calendar without disturbing the
    // first result.
    const CivilDate a = civil(first);
    const CivilDate b = civil(second);
    return a.year == b.year && a.month == b.month;
}

// Names come Sunday first, in the order of weekday(), so the name for a weekday is at weekday - 1.
// If ICU has no symbols to give, English initials stand in.
std::vector<std::string> CalendarDays::weekdaySymbols(const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale(locale.c_str()), status);
    std::vector<std::string> names;
    if (U_FAILURE(status)) {
        return {"S", "M", "T", "W", "T", "F", "S"};
    }
    int32_t count = 0;
    const icu::UnicodeString* weekdays =
        symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::NARROW);
    // ICU counts weekdays from 1 (Sunday); index 0 is empty.
    for (int32_t index = UCAL_SUNDAY; index < count && index <= UCAL_SATURDAY; ++index) {
        std::string name;
        weekdays[index].toUTF8String(name);
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace sdk
