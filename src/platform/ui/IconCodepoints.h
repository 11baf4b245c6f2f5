#pragma once

#include <optional>
#include <string_view>

namespace ui {

// The character of a Material Design icon by its name ("arrow_back_ios" -> U+E5E0), read once from the
// codepoints list that fonts-material-design-icons-iconfont installs next to its font. Nothing for a name the
// list lacks or when the package is not installed.
std::optional<char32_t> materialIconCodepoint(std::string_view iconName);

}  // namespace ui
