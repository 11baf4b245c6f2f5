#include "foundation/Utf16.h"

#include <algorithm>

#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace lumesca::Utf16 {
namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

}  // namespace

std::u16string fromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // A UTF-8 text never needs more UTF-16 units than it has bytes.
    std::u16string units(text.size(), u'\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &written, text.data(),
                         static_cast<int32_t>(text.size()), kReplacementCharacter, nullptr, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    units.resize(static_cast<std::size_t>(written));
    return units;
}

std::string toUtf8(std::u16string_view units) {
    if (units.empty()) {
        return {};
    }
    // Each unit becomes at most three bytes (a pair of two becomes four).
    std::string text(units.size() * 3, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &written, units.data(),
                       static_cast<int32_t>(units.size()), kReplacementCharacter, nullptr, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::size_t length(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &needed, text.data(), static_cast<int32_t>(text.size()),
                         kReplacementCharacter, nullptr, &status);
    return needed < 0 ? 0 : static_cast<std::size_t>(needed);
}

bool isLeadSurrogate(char16_t unit) {
    return U16_IS_LEAD(unit);
}

bool isTrailSurrogate(char16_t unit) {
    return U16_IS_TRAIL(unit);
}

std::size_t characterStart(std::u16string_view units, std::size_t index) {
    if (index >= units.size()) {
        return units.size();
    }
    if (index > 0 && isTrailSurrogate(units[index]) && isLeadSurrogate(units[index - 1])) {
        return index - 1;
    }
    return index;
}

std::string prefix(std::string_view text, std::size_t maxUnits) {
    // Lists cut dates and other plain texts for every row they show: a front of ASCII is its own cut, one
    // unit a byte, with nothing to convert.
    const std::size_t front = std::min(text.size(), maxUnits);
    if (std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(front),
                    [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
        return std::string(text.substr(0, front));
    }
    const std::u16string units = fromUtf8(text);
    if (units.size() <= maxUnits) {
        return std::string(text);
    }
    return toUtf8(std::u16string_view(units).substr(0, characterStart(units, maxUnits)));
}

}  // namespace lumesca::Utf16
