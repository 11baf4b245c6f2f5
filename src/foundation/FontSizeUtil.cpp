#include "foundation/FontSizeUtil.h"

#include <string>

#include "foundation/EmojiCodeText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace lumesca {
namespace {

constexpr std::string_view kShrunkEmoji = "123";

}  // namespace

// Codes are not swapped here: each one is measured with all the characters it is written with.
ui::Size FontSizeUtil::sizeOfString_withFont(std::string_view text, const ui::Font& font) {
    return ui::TextMetrics::measure(text, font, ui::Screen::main().width());
}

ui::Size FontSizeUtil::sizeOfString_withFont_withWidth(std::string_view text, const ui::Font& font,
                                                       std::int32_t width) {
    return ui::TextMetrics::measure(EmojiCodeText::withKnownCodesAs(text, kShrunkEmoji), font, width);
}

std::vector<ui::Size> FontSizeUtil::sizesOfString_withFont_withWidths(
    std::string_view text, const ui::Font& font, std::initializer_list<std::int32_t> widths) {
    // Neither the swap nor the glyphs depend on the width, so only the layout is repeated. The
    // sizes come back in the order of the widths.
    const auto glyphs = ui::TextMetrics::glyphs(EmojiCodeText::withKnownCodesAs(text, kShrunkEmoji), font);
    std::vector<ui::Size> sizes;
    sizes.reserve(widths.size());
    for (const std::int32_t width : widths) {
        sizes.push_back(ui::TextMetrics::layout(glyphs, width, 0, 0, ui::TextMetrics::lineHeight(font)).size);
    }
    return sizes;
}

}  // namespace lumesca
