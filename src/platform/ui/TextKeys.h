#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Splits text into the keys a person presses to type it: one character (code point) per key.
std::vector<std::string> keysOf(std::string_view text);

}  // namespace ui
