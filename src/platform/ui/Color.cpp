/*
 * Converts colours between 0..1 components, components out of 255, hex text and 8-bit channels.
 * Parsing widens the text to one 32-bit RGBA value before unpacking it, while text output and
 * equality both work on the rounded 8-bit channels.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace ui {

Color Color::rgb(double red, double green, double blue, double alpha) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

std::optional<Color> Color::fromHex(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // from_chars would stop quietly at the first bad character and its result is not examined, so
    // every digit is checked beforehand.
    if (!std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() == 6) {
        // Six digits carry no alpha, so an opaque one is appended: 35C3A9 becomes 0x35C3A9FF.
        value = (value << 8) | 0xFF;
    }
    return packed(value);
}

Color Color::hex(std::string_view text) {
    return fromHex(text).value_or(clear());
}

std::string Color::hexText() const {
    if (alpha8() == 0xFF) {
        return fmt::format("#{:02X}{:02X}{:02X}", red8(), green8(), blue8());
    }
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", red8(), green8(), blue8(), alpha8());
}

bool Color::operator==(const Color& other) const {
    return red8() == other.red8() && green8() == other.green8() && blue8() == other.blue8() &&
           alpha8() == other.alpha8();
}

std::uint8_t Color::to8(double component) {
    // Clamping keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

}  // namespace ui
