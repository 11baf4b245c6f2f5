/*
 * Builds a Gregorian calendar for a zone id, falling back to GMT for an id ICU does not know.
 */
#include "platform/os/ZoneCalendar.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace os {

std::unique_ptr<icu::Calendar> gregorianCalendarIn(const std::string& zoneId) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId)));
    if (!zone || *zone == icu::TimeZone::getUnknown()) {
        zone.reset(icu::TimeZone::getGMT()->clone());
    }
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone, hence release(). The caller gets null when ICU
    // reports a failure.
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), icu::Locale::getRoot(), status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

}  // namespace os
