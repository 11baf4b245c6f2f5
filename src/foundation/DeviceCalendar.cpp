/*
 * Keeps a pair of ICU calendars per thread and answers calendar questions by setting one of them
 * to a moment, then reading or moving it. Field reads and steps use the device's own calendar,
 * while the day count uses the Gregorian one. The calendars are shared by all calls on a thread,
 * so each operation must set the time before it relies on it. A calendar that cannot be made and
 * an ICU error both come back as nothing.
 */
#include "foundation/DeviceCalendar.h"

#include <memory>
#include <string>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "foundation/IcuString.h"
#include "platform/os/Device.h"

namespace lumesca::DeviceCalendar {
namespace {

constexpr double kCalendarMillisecondsPerSecond = 1000.0;

struct ThreadCalendars {
    std::string settings;  // time zone and locale the calendars were made for
    std::unique_ptr<icu::Calendar> current;
    std::unique_ptr<icu::GregorianCalendar> gregorian;
};

// The thread's calendars, remade when the device's time zone or locale has changed.
ThreadCalendars* threadCalendars() {
    thread_local ThreadCalendars calendars;
    const os::Device& device = os::Device::current();
    const std::string zoneId = device.timeZone();
    const std::string localeId = device.locale();
    const std::string settings = zoneId + '\x1f' + localeId;
    // Testing one pointer is enough, because both calendars are stored and dropped together. It is
    // null on a thread's first call.
    if (calendars.current && calendars.settings == settings) {
        return &calendars;
    }
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(IcuString::fromUtf8(zoneId)));
    const icu::Locale locale = icu::Locale::createCanonical(localeId.c_str());
    UErrorCode status = U_ZERO_ERROR;
    // The locale can select a calendar other than the Gregorian one, hence the second object
    // below. ICU copies the zone passed by reference, so the local one may go away afterwards.
    std::unique_ptr<icu::Calendar> current(icu::Calendar::createInstance(*zone, locale, status));
    auto gregorian = std::make_unique<icu::GregorianCalendar>(*zone, locale, status);
    if (U_FAILURE(status) || !current) {
        // Dropping the old pair makes the next call try again, and keeps calendars of a former
        // zone from being used.
        calendars = {};
        return nullptr;
    }
    calendars = {settings, std::move(current), std::move(gregorian)};
    return &calendars;
}

icu::Calendar* currentCalendarAt(os::Seconds moment) {
    ThreadCalendars* calendars = threadCalendars();
    if (!calendars) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    // This overwrites whatever time an earlier step left in the shared calendar.
    calendars->current->setTime(moment * kCalendarMillisecondsPerSecond, status);
    return U_SUCCESS(status) ? calendars->current.get() : nullptr;
}

std::optional<os::Seconds> adding(os::Seconds moment, UCalendarDateFields field, int32_t amount) {
    icu::Calendar* calendar = currentCalendarAt(moment);
    if (!calendar) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(field, amount, status);
    // ICU calls do nothing once the status holds a failure, so one check after both calls is
    // enough.
    const UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return result / kCalendarMillisecondsPerSecond;
}

}  // namespace

std::optional<Fields> fieldsOf(os::Seconds moment) {
    icu::Calendar* calendar = currentCalendarAt(moment);
    if (!calendar) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    // A failure in one read stays in the shared status, so the single check after the last read
    // covers them all.
    const auto field = [&](UCalendarDateFields which) { return calendar->get(which, status); };
    Fields fields;
    fields.era = field(UCAL_ERA);
    fields.year = field(UCAL_YEAR);
    // ICU counts months from 0, so January's 0 becomes 1.
    fields.month = field(UCAL_MONTH) + 1;
    fields.day = field(UCAL_DATE);
    fields.hour = field(UCAL_HOUR_OF_DAY);
    fields.minute = field(UCAL_MINUTE);
    fields.second = field(UCAL_SECOND);
    fields.weekday = field(UCAL_DAY_OF_WEEK);
    fields.weekOfMonth = field(UCAL_WEEK_OF_MONTH);
    fields.weekOfYear = field(UCAL_WEEK_OF_YEAR);
    fields.yearForWeekOfYear = field(UCAL_YEAR_WOY);
    fields.julianDay = field(UCAL_JULIAN_DAY);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return fields;
}

int32_t mondayBasedWeekday(int32_t weekday) {
    // Sunday 1 gives 6 % 7 + 1 = 7, and Monday 2 gives 7 % 7 + 1 = 1. Adding 5 instead of
    // subtracting 2 keeps the remainder from going negative for Sunday.
    return (weekday + 5) % 7 + 1;
}

std::optional<os::Seconds> addingDays(os::Seconds moment, int32_t days) {
    return adding(moment, UCAL_DATE, days);
}

std::optional<os::Seconds> addingMonths(os::Seconds moment, int32_t months) {
    return adding(moment, UCAL_MONTH, months);
}

std::optional<os::Seconds> addingYears(os::Seconds moment, int32_t years) {
    return adding(moment, UCAL_YEAR, years);
}

std::optional<int64_t> wholeDaysBetween(os::Seconds from, os::Seconds to) {
    ThreadCalendars* calendars = threadCalendars();
    if (!calendars) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    calendars->gregorian->setTime(from * kCalendarMillisecondsPerSecond, status);
    // ICU walks the calendar towards the target in whole days and drops the rest: 36 hours ahead
    // gives 1. The walk moves the calendar's own time, so it no longer stands at the start
    // afterwards.
    const int32_t days =
        calendars->gregorian->fieldDifference(to * kCalendarMillisecondsPerSecond, UCAL_DATE, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return days;
}

}  // namespace lumesca::DeviceCalendar
