#include "foundation/Utf8.h"

#include <cstdint>
#include <cstring>

#include <unicode/utf8.h>

namespace lumesca {

bool isValidUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    if (bytes.size() != static_cast<std::size_t>(length)) {
        return false;
    }
    std::int32_t offset = 0;
    while (offset < length) {
        // Runs of ASCII, most of a reply (all of its Base64), pass eight bytes at a time.
        if (std::uint64_t word = 0; length - offset >= 8) {
            std::memcpy(&word, data + offset, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                offset += 8;
                continue;
            }
        }
        UChar32 character = 0;
        U8_NEXT(data, offset, length, character);
        if (character < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace lumesca
