#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Bytes.h"

namespace lumesca {

// Byte/text conversions: Base64 and hexadecimal text.
class ConverUtil {
  public:
    // Standard Base64 with one space after every 60 characters.
    static std::string base64Encoding(ByteView bytes);

    // Lower-case hexadecimal of the bytes before the first zero byte.
    static std::string parseByte2HexString(std::string_view zeroTerminated);

    // Lower-case hexadecimal of the first `count` bytes; empty for a count of zero or less.
    static std::string parseByteArray2HexString_length(ByteView bytes, std::int32_t count);

    // Two characters per byte, high digit first, either case; a trailing odd character is ignored.
    // Text with anything but hexadecimal digits gives no bytes.
    static Bytes parseHexToByteArray(std::string_view hex);
};

}  // namespace lumesca
