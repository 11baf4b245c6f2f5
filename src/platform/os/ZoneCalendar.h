#pragma once

#include <memory>
#include <string>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace os {

// The Gregorian calendar of the time zone named `zoneId` (an Olson name such as "Asia/Shanghai"), in the
// root locale; GMT's for a name ICU does not know. Null only when ICU cannot make a calendar at all.
std::unique_ptr<icu::Calendar> gregorianCalendarIn(const std::string& zoneId);

}  // namespace os
