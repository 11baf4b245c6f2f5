#pragma once

#include <cstdint>
#include <string_view>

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
};

}  // namespace lumesca
