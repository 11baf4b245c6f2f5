#pragma once

#include <string_view>

namespace vtre {

// True when `bytes` are well-formed UTF-8 text, as the phone requires before it reads bytes into a text.
bool isUtf8Text(std::string_view bytes);

}  // namespace vtre
