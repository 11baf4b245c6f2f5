#pragma once

#include <string_view>

namespace lumesca {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or truncated sequences).
bool isValidUtf8(std::string_view bytes);

}  // namespace lumesca
