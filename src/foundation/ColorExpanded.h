#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ui/Color.h"

// Colours as the screens name them: a 24-bit number or a hexadecimal colour text.
namespace lumesca::ColorExpanded {

// Opaque; red from bits 16 to 23, green from 8 to 15, blue from 0 to 7; higher bits are ignored.
ui::Color colorWithRGBHex(std::uint32_t hex);

// "#FF8800", "FF8800" or "0xff8800", blanks and line breaks around it allowed, any case. Six characters
// after the prefix are read as far as they are hexadecimal digits ("12345G" is 0x012345); none at all gives
// nothing. Any other length gives the clear colour.
std::optional<ui::Color> colorWithHexString(std::string_view text);

}  // namespace lumesca::ColorExpanded
