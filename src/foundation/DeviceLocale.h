#pragma once

#include <string>
#include <string_view>

// The device's time zone and locale as the date utilities see them: ICU's process defaults, which start
// from the system's settings (TZ, LANG) and are changed here by device settings and by tests.
namespace lumesca::DeviceLocale {

// An Olson identifier such as "Asia/Shanghai".
std::string timeZoneId();
// An ICU locale identifier such as "zh_CN" or "en_US".
std::string localeId();

// An unknown time zone or a malformed locale identifier is refused (false) and changes nothing.
bool setTimeZoneId(std::string_view zoneId);
bool setLocaleId(std::string_view localeId);

}  // namespace lumesca::DeviceLocale
