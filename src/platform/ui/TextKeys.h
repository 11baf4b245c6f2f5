#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Splits text into the keys a person presses to type it: one character (code point) per key.
std::vector<std::string> keysOf(std::string_view text);

// Hands each key of `text` to `press` in order, as keysOf splits it, without keeping a list of them: a key
// typed one at a time pays for no list.
void forEachKey(std::string_view text, const std::function<void(std::string_view key)>& press);

}  // namespace ui
