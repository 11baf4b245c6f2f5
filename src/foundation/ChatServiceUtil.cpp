/*
 * Reads the chat connection's settings from the user defaults and converts bytes to and from
 * hexadecimal text. The text getters give an empty string when nothing is stored, so callers
 * cannot tell a missing value from an empty one, while tcpPort returns an optional. No value is
 * cached here; each getter asks the defaults again.
 */
#include "foundation/ChatServiceUtil.h"

#include <cctype>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/os/UserDefaults.h"

namespace lumesca {

std::string ChatServiceUtil::sessionId() {
    return os::UserDefaults::standard()->stringForKey(kSessionIdKey).value_or(std::string());
}

std::string ChatServiceUtil::userIdForChat() {
    return os::UserDefaults::standard()->stringForKey(kUserIdKey).value_or(std::string());
}

namespace {

std::string chatServiceText(const char* key) {
    return os::UserDefaults::standard()->stringForKey(key).value_or(std::string());
}

// The value of one digit, or -1. Lower-case letters are refused, which is why stringToByte raises
// its text to upper case first.
int chatServiceHexDigit(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string ChatServiceUtil::tcpHost() { return chatServiceText("KEY_TCP_HOST"); }

// Hands on the stored value in whatever JSON type it has, so callers must check the type before
// use.
std::optional<nlohmann::json> ChatServiceUtil::tcpPort() {
    return os::UserDefaults::standard()->object("KEY_TCP_PORT");
}

std::string ChatServiceUtil::timeMillims() { return chatServiceText("KEY_TCP_TIME_MILLIMS"); }
std::string ChatServiceUtil::fileHost() { return chatServiceText("KEY_FILE_HOST"); }
std::string ChatServiceUtil::filePort() { return chatServiceText("KEY_FILE_PORT"); }

// Reads two bytes, low byte first: 0x34 at offset 4 and 0x12 at offset 5 give 52 + 256 * 18 =
// 4660. A packet under 10 bytes gives 0, the same as a length of zero.
std::int64_t ChatServiceUtil::lengthOfPacket(std::span<const std::uint8_t> packet) {
    if (packet.size() < 10) {
        return 0;
    }
    return static_cast<std::int64_t>(packet[4]) + 256 * static_cast<std::int64_t>(packet[5]);
}

std::string ChatServiceUtil::hexStringFromString(std::span<const std::uint8_t> bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        hex += fmt::format("{:02x}", byte);
    }
    return hex;
}

std::string ChatServiceUtil::hexStringFrom(std::string_view text) {
    return hexStringFromString(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Spaces are dropped wherever they stand and the rest is read in pairs: "0a ff" gives 10 and 255.
// An odd number of digits or a foreign character gives nothing at all, while empty text gives an
// empty vector.
std::optional<std::vector<std::uint8_t>> ChatServiceUtil::stringToByte(std::string_view hex) {
    std::string digits;
    for (const char character : hex) {
        if (character != ' ') {
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        }
    }
    if (digits.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t index = 0; index < digits.size(); index += 2) {
        const int high = chatServiceHexDigit(digits[index]);
        const int low = chatServiceHexDigit(digits[index + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

}  // namespace lumesca
