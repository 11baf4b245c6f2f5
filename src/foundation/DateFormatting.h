#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/Clock.h"

// Formatting and parsing moments with Unicode date patterns in the device's time zone (os::Device). ICU
// formatters are costly to build and not safe to share between threads, so each thread keeps its own, per
// pattern, locale and time zone. For foundation's sources only.
namespace lumesca::DateFormatting {

// An empty locale means the device's locale.
std::string format(os::Seconds moment, std::string_view pattern, std::string_view localeId = {});

// Strict: the whole text must fit the pattern and name a real time (no 13th month, no 30 February).
std::optional<os::Seconds> parse(std::string_view text, std::string_view pattern,
                                 std::string_view localeId = {});

}  // namespace lumesca::DateFormatting
