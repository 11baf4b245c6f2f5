/*
 * Reads a decimal number from the start of a text: white space, one optional sign, then digits up
 * to the first other character. Without digits the result is 0.
 */
#include "foundation/IntegerText.h"

#include <limits>

namespace lumesca {

std::int32_t saturatingInt32Value(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t\n\r\f\v");
    if (at == std::string_view::npos) {
        return 0;
    }
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMinMagnitude = kMax + 1;
    // The negative side reaches one further, to 2147483648. Holding `magnitude` at the limit in
    // each round keeps the multiplication by 10 within 64 bits, however many digits follow.
    const std::int64_t limit = negative ? kMinMagnitude : kMax;
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            // Further digits can only push past the limit; keep it.
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace lumesca
