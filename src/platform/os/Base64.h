#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string base64Encode(std::string_view bytes);

// Strict: nothing for any text that base64Encode could not have produced (wrong length, stray characters,
// padding in the middle or more than two pad characters).
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace os
