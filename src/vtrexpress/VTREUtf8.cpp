/*
 * Tests for well-formed UTF-8 by having ICU measure the converted length without storing the
 * result.
 */
#include "vtrexpress/VTREUtf8.h"

#include <unicode/ustring.h>

#include <cstdint>
#include <limits>

namespace vtre {

bool isUtf8Text(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<std::int32_t>(bytes.size()), &status);
    // Non-empty valid text ends in the overflow status, as there is no buffer.
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

}  // namespace vtre
