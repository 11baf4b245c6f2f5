#pragma once

#include <cstdint>
#include <string_view>

namespace lumesca {

// The 32-bit integer a text starts with, read as the phone reads a number out of text: leading white space
// skipped, an optional sign, then decimal digits up to the first other character; 0 when no digit comes.
// A value beyond the 32-bit range gives the nearest limit instead of wrapping.
std::int32_t saturatingInt32Value(std::string_view text);

}  // namespace lumesca
