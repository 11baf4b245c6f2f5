/*
 * Walks UTF-8 text one code point at a time; the list form copies the views the callback form
 * hands out, so both split alike.
 */
#include "platform/ui/TextKeys.h"

#include <unicode/utf8.h>

namespace ui {

std::vector<std::string> keysOf(std::string_view text) {
    std::vector<std::string> keys;
    forEachKey(text, [&keys](std::string_view key) { keys.emplace_back(key); });
    return keys;
}

void forEachKey(std::string_view text, const std::function<void(std::string_view key)>& press) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < size) {
        const int32_t start = offset;
        UChar32 c = 0;
        U8_NEXT(bytes, offset, size, c);
        // U8_NEXT moves offset past ill-formed bytes but sets c negative, so they press nothing:
        // "a\xFFb" gives "a", then "b".
        if (c >= 0) {
            press(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
        }
    }
}

}  // namespace ui
