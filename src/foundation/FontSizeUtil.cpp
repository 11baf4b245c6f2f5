#include "foundation/FontSizeUtil.h"

#include <optional>
#include <string>

#include "foundation/EmojiShifterUtil.h"
#include "foundation/IcuRegex.h"
#include "foundation/StringReplace.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace lumesca {
namespace {

constexpr std::string_view kShrunkEmoji = "123";

const std::optional<IcuRegex>& emojiCodePattern() {
    static const std::optional<IcuRegex> pattern = IcuRegex::compile(R"(\(#\w*\)|\[#\w*\])");
    return pattern;
}

// Every known emoji code replaced by "123" wherever it occurs.
std::string textWithEmojiCodesShrunk(std::string_view text) {
    std::string shrunk(text);
    // Cheap test first: most rows hold no code at all.
    if (text.find('#') == std::string_view::npos || !emojiCodePattern()) {
        return shrunk;
    }
    for (const std::string& code : emojiCodePattern()->findAll(text)) {
        if (EmojiShifterUtil::getOrginal(code)) {
            StringReplace::replaceEverywhere(shrunk, code, kShrunkEmoji);
        }
    }
    return shrunk;
}

}  // namespace

ui::Size FontSizeUtil::sizeOfString_withFont(std::string_view text, const ui::Font& font) {
    return ui::TextMetrics::measure(text, font, ui::Screen::main().width());
}

ui::Size FontSizeUtil::sizeOfString_withFont_withWidth(std::string_view text, const ui::Font& font,
                                                       std::int32_t width) {
    return ui::TextMetrics::measure(textWithEmojiCodesShrunk(text), font, width);
}

}  // namespace lumesca
