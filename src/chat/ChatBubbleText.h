#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Geometry.h"

namespace ui {
class Image;
}

namespace lumesca {

// The size a chat bubble gives its text: the text in the system font 14 wrapped at the screen width less
// 140, at least 60 wide. The text and answer bubbles and the list's row heights measure with it.
ui::Size chatBubbleTextSize(std::string_view text);
// The bubble's tail takes this much of the side it points from (the right of an own bubble, the left of a
// received one): text starts clear of it.
inline constexpr double kChatBubbleTailWidth = 6;

// The stretchable bubble of an own ("chat_out_bg", caps 13 and 26) or a received ("chat_in_bg", caps 17
// and 26) message.
std::shared_ptr<const ui::Image> chatBubbleImage(bool own);

}  // namespace lumesca
