#pragma once

#include <string>

#include "platform/os/Clock.h"

// Small tests and texts of dates used by the campaign and attendance screens.
namespace lumesca::DateParser {

// Later than 2000-01-01 00:00:00 of the device's time zone (that instant itself is not).
bool laterThan2000(os::Seconds date);
// "yyyy-MM-dd HH:mm:ss" in the device's locale and time zone.
std::string timestamp(os::Seconds date);
// The current time plus eight hours.
os::Seconds dateWithUTC8();
// Whether the date falls on the current calendar day of the device's time zone.
bool isToday(os::Seconds date);
// Strictly between the two, in either order; equal to either end is not between.
bool isBetweenDate_andAnotherDate(os::Seconds date, os::Seconds first, os::Seconds second);

// Whether the date lies at least one whole second after the present moment.
bool lc_greaterThanToday(os::Seconds date);

}  // namespace lumesca::DateParser
