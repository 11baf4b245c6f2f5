/*
 * Converts bytes to Base64 or hexadecimal text, and hexadecimal text back to bytes. The two
 * hexadecimal writers differ only in how they choose the range of bytes and share one digit loop.
 * The reader checks both digits of a pair and, on a bad one, drops what it has gathered instead of
 * returning a part.
 */
#include "foundation/ConverUtil.h"

#include <algorithm>
#include <optional>

#include "platform/os/Base64.h"

namespace lumesca {
namespace {

std::string lowerHex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

std::optional<std::uint8_t> hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

}  // namespace

std::string ConverUtil::base64Encoding(ByteView bytes) {
    constexpr std::size_t kLineLength = 60;
    const std::string plain = os::base64Encode(textOf(bytes));
    std::string spaced;
    spaced.reserve(plain.size() + plain.size() / kLineLength);
    // Each full run of 60 gets its space, even when it is the last: 60 characters become 61, and
    // 132 become 134.
    for (std::size_t start = 0; start < plain.size(); start += kLineLength) {
        const std::size_t length = std::min(kLineLength, plain.size() - start);
        spaced.append(plain, start, length);
        if (length == kLineLength) {
            spaced.push_back(' ');
        }
    }
    return spaced;
}

std::string ConverUtil::parseByte2HexString(std::string_view zeroTerminated) {
    // Without a zero byte the search gives npos, and the whole text is taken.
    return lowerHex(bytesOf(zeroTerminated.substr(0, zeroTerminated.find('\0'))));
}

std::string ConverUtil::parseByteArray2HexString_length(ByteView bytes, std::int32_t count) {
    // Must come before the cast below, where a negative count would turn into a huge size and
    // select all the bytes.
    if (count <= 0) {
        return {};
    }
    // Never read past the bytes given, whatever count the caller claims.
    return lowerHex(bytes.first(std::min(bytes.size(), static_cast<std::size_t>(count))));
}

Bytes ConverUtil::parseHexToByteArray(std::string_view hex) {
    Bytes bytes;
    bytes.reserve(hex.size() / 2);
    // The last character of an odd-length text is not even checked: "0az" gives the single byte
    // 0x0a.
    for (std::size_t index = 0; index + 1 < hex.size(); index += 2) {
        const auto high = hexDigitValue(hex[index]);
        const auto low = hexDigitValue(hex[index + 1]);
        if (!high || !low) {
            return {};
        }
        bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
    }
    return bytes;
}

}  // namespace lumesca
