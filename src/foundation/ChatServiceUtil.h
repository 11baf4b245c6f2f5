#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// The chat session values that the chat login keeps in the standard user defaults. The image downloader
// sends them with every remote image request.
class ChatServiceUtil {
  public:
    // "KEY_TCP_SESSIONID", or the empty text when absent.
    static std::string sessionId();
    // "KEY_TCP_USERID", or the empty text when absent.
    static std::string userIdForChat();

    // The other session values, as stored (no type check); nothing when absent ("KEY_TCP_PORT"), or the
    // empty text.
    static std::string tcpHost();
    static std::optional<nlohmann::json> tcpPort();
    static std::string timeMillims();
    static std::string fileHost();
    static std::string filePort();

    // The length a packet of at least 10 bytes carries in bytes 4 and 5 (little-endian); 0 for a shorter one.
    static std::int64_t lengthOfPacket(std::span<const std::uint8_t> packet);
    // Lower-case hexadecimal, two digits a byte.
    static std::string hexStringFromString(std::span<const std::uint8_t> bytes);
    static std::string hexStringFrom(std::string_view text);
    // Bytes from hexadecimal text (any case, blanks ignored); nothing for an odd length or a character that
    // is not a hexadecimal digit.
    static std::optional<std::vector<std::uint8_t>> stringToByte(std::string_view hex);

    static constexpr const char* kSessionIdKey = "KEY_TCP_SESSIONID";
    static constexpr const char* kUserIdKey = "KEY_TCP_USERID";
};

}  // namespace lumesca
