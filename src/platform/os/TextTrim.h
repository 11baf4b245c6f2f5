#pragma once

#include <string_view>

namespace os {

// `text` without the spaces, tabs and line breaks at its ends.
std::string_view trimWhitespace(std::string_view text);

}  // namespace os
