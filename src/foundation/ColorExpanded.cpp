/*
 * Turns a 24-bit number or a piece of hexadecimal text into an opaque colour. Text is trimmed,
 * upper-cased, stripped of its prefix and checked for length, and its digits are then gathered
 * into a number that takes the same numeric path. Text of the wrong length gives the clear colour,
 * while text of the right length that starts with no digit gives nothing.
 */
#include "foundation/ColorExpanded.h"

#include <string>

#include "foundation/CharacterClasses.h"
#include "foundation/Utf16.h"

namespace lumesca::ColorExpanded {
namespace {

constexpr std::size_t kHexColorLength = 6;

int colorHexDigitValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    return -1;
}

char16_t colorUpperAscii(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

}  // namespace

ui::Color colorWithRGBHex(std::uint32_t hex) {
    return ui::Color(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1.0);
}

std::optional<ui::Color> colorWithHexString(std::string_view text) {
    // Only ASCII letters matter below, so upper-casing them alone is enough; lengths are characters.
    std::u16string units =
        Utf16::fromUtf8(CharacterClasses::trim(text, CharacterClasses::isSpaceOrLineBreak));
    for (char16_t& unit : units) {
        unit = colorUpperAscii(unit);
    }
    if (units.size() < kHexColorLength) {
        return ui::Color::clear();
    }
    std::u16string_view digits = units;
    // Compared with a capital X because the text is upper-cased by now, so "0x" matches too.
    if (digits.starts_with(u"0X")) {
        digits.remove_prefix(2);
    }
    if (digits.starts_with(u"#")) {
        digits.remove_prefix(1);
    }
    if (digits.size() != kHexColorLength) {
        return ui::Color::clear();
    }
    std::uint32_t value = 0;
    std::size_t read = 0;
    // Stops at the first character that is not a digit and pads nothing: "12G456" gives 0x12, a
    // nearly black blue.
    for (; read < digits.size() && colorHexDigitValue(digits[read]) >= 0; ++read) {
        value = (value << 4) | static_cast<std::uint32_t>(colorHexDigitValue(digits[read]));
    }
    if (read == 0) {
        return std::nullopt;
    }
    return colorWithRGBHex(value);
}

}  // namespace lumesca::ColorExpanded
