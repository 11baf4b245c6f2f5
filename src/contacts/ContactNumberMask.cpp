/*
 * Hides part of a phone number by overwriting UTF-16 units, then converts the result back to
 * UTF-8.
 */
#include "contacts/ContactNumberMask.h"

#include <algorithm>

#include "foundation/Utf16.h"

namespace lumesca::ContactNumberMask {
namespace {

constexpr std::size_t kNumberMaskFromEnd = 8;
constexpr std::size_t kNumberMaskLength = 4;
constexpr char16_t kNumberMaskStars[] = u"****";

}  // namespace

std::string masked(std::string_view number) {
    std::u16string units = Utf16::fromUtf8(number);
    if (units.empty()) {
        return std::string();
    }
    const std::size_t length = units.size();
    // Six digits give start 0 and end 4, so "123456" becomes "****56".
    const std::size_t start =
        Utf16::characterStart(units, length > kNumberMaskFromEnd ? length - kNumberMaskFromEnd : 0);
    std::size_t end = std::min(start + kNumberMaskLength, length);
    if (end < length && Utf16::isTrailSurrogate(units[end])) {
        ++end;  // the pair's second half goes with its first
    }
    // Four stars go in however few units come out, so a short number grows: "12" becomes "****".
    units.replace(start, end - start, kNumberMaskStars);
    return Utf16::toUtf8(units);
}

}  // namespace lumesca::ContactNumberMask
