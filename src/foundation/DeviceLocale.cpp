/*
 * Reads and replaces ICU's process-wide default time zone and locale, converting between ICU's
 * strings and UTF-8. Each setter checks its argument before it touches the default.
 */
#include "foundation/DeviceLocale.h"

#include <memory>

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "foundation/IcuString.h"

namespace lumesca::DeviceLocale {

std::string timeZoneId() {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    return zone ? IcuString::toUtf8(zone->getID(id)) : std::string("GMT");
}

std::string localeId() {
    return icu::Locale::getDefault().getName();
}

bool setTimeZoneId(std::string_view zoneId) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(IcuString::fromUtf8(zoneId)));
    // ICU answers an unrecognised id with its "Etc/Unknown" zone rather than with null, so the
    // comparison is what catches a misspelt id.
    if (!zone || *zone == icu::TimeZone::getUnknown()) {
        return false;
    }
    // adoptDefault takes ownership of the zone, so the unique_ptr has to let go of it.
    icu::TimeZone::adoptDefault(zone.release());
    return true;
}

bool setLocaleId(std::string_view localeId) {
    const icu::Locale locale = icu::Locale::createCanonical(std::string(localeId).c_str());
    if (locale.isBogus()) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale, status);
    return U_SUCCESS(status);
}

}  // namespace lumesca::DeviceLocale
