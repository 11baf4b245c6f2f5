/*
 * Builds the result in a second string from the stretches between matches, leaving the text
 * untouched when nothing matches.
 */
#include "foundation/StringReplace.h"

namespace lumesca::StringReplace {

bool replaceEverywhere(std::string& text, std::string_view found, std::string_view replacement) {
    // An empty text matches anywhere without moving copied forward, so the loop below would never
    // end.
    if (found.empty()) {
        return false;
    }
    std::size_t match = text.find(found);
    if (match == std::string::npos) {
        return false;
    }
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (; match != std::string::npos; match = text.find(found, copied)) {
        result.append(text, copied, match - copied);
        result.append(replacement);
        copied = match + found.size();
    }
    result.append(text, copied, std::string::npos);
    text = std::move(result);
    return true;
}

}  // namespace lumesca::StringReplace
