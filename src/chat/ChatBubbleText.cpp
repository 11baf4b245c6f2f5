/*
 * Measures the text of a chat bubble and supplies the stretchable picture behind it; neither
 * function keeps any state between calls.
 */
#include "chat/ChatBubbleText.h"

#include <algorithm>
#include <cmath>

#include "foundation/FontSizeUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace lumesca {

ui::Size chatBubbleTextSize(std::string_view text) {
    const double width = std::trunc(ui::Screen::main().width() - 140);
    ui::Size size = FontSizeUtil::sizeOfString_withFont_withWidth(text, ui::Font::system(14), static_cast<std::int32_t>(width));
    // The minimum is applied after measuring, so it widens a short text without changing its
    // wrapped height.
    size.width = std::max(size.width, 60.0);
    return size;
}

std::shared_ptr<const ui::Image> chatBubbleImage(bool own) {
    return own ? ui::Image::named("chat_out_bg")->stretchable(13, 26)
               : ui::Image::named("chat_in_bg")->stretchable(17, 26);
}

}  // namespace lumesca
