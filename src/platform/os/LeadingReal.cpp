/*
 * Parses the number a text starts with, without copying: the result points into the caller's
 * characters, which must outlive it.
 */
#include "platform/os/LeadingReal.h"

#include <charconv>

namespace os {

LeadingReal leadingReal(std::string_view text) {
    const char* const first = text.data();
    const char* const last = first + text.size();
    LeadingReal real{.digits = first, .end = first};
    if (real.digits != last && *real.digits == '+') {
        ++real.digits;
        if (real.digits != last && *real.digits == '-') {
            return real;
        }
    }
    const auto [end, error] = std::from_chars(real.digits, last, real.value);
    // For "+x" nothing is consumed, so `end` stays before the plus.
    if (end != real.digits) {
        real.end = end;
        real.error = error;
    }
    return real;
}

}  // namespace os
