#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace os {

// `text` with its ASCII letters in lower case, as names that ignore case are compared (schemes, hosts, tag
// and attribute names, character-set labels); every other byte, UTF-8 among them, stays as it is.
inline std::string asciiLowercase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return lower;
}

}  // namespace os
