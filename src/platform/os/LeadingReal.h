#pragma once

#include <string_view>
#include <system_error>

namespace os {

// The real number a text starts with, as std::from_chars reads it after an optional "+" (which from_chars
// does not take; a sign right after the "+" makes no number). White space before it is the caller's to skip.
struct LeadingReal {
    double value = 0;
    const char* digits = nullptr;  // where the number proper starts, after any "+"
    const char* end = nullptr;     // where it ends; the text's start when no number starts the text
    std::errc error{};             // std::errc::result_out_of_range for a number no double holds
};

LeadingReal leadingReal(std::string_view text);

}  // namespace os
