/*
 * Cuts blanks off both ends by narrowing the view, so the result still points into `text`.
 */
#include "platform/os/TextTrim.h"

namespace os {

std::string_view trimWhitespace(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace os
