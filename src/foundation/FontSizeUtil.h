#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace lumesca {

// How much room a text takes in a font, by the toolkit's one text-measuring model, wrapped at a width and
// with no height limit. Lists size their cells and bubbles with it.
class FontSizeUtil {
  public:
    FontSizeUtil() = delete;

    // Wrapped at the width of the main screen.
    static ui::Size sizeOfString_withFont(std::string_view text, const ui::Font& font);

    // Wrapped at `width`. Known picture-emoji codes ((#name) and [#name] that EmojiShifterUtil::getOrginal
    // knows) are measured as the text "123", which is about as wide as the picture drawn for them.
    static ui::Size sizeOfString_withFont_withWidth(std::string_view text, const ui::Font& font,
                                                    std::int32_t width);
    // The same size at each of `widths`, for a text shown at more than one width: its codes are replaced and
    // its characters shaped once.
    static std::vector<ui::Size> sizesOfString_withFont_withWidths(
        std::string_view text, const ui::Font& font, std::initializer_list<std::int32_t> widths);
};

}  // namespace lumesca
