#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumesca {

// The time-stamped `extend` tokens that server requests carry, and the upper-case MD5 digests of the
// request signature and the password fields. Each `extend` is "token,yyyyMMddHHmmss,random" (the ads
// variant puts two values in front of the time stamp), the time taken from the process clock in the
// device's time zone and the random number below 999999 from the random source.
class SkolvaEncrypt {
  public:
    // Terminal gateway and API server: 3DES with the request key, Base64.
    static std::string extendDES(std::string_view token);
    // Ad and application pages: "value,userType,time,random", 3DES with the ads key, Base64.
    static std::string extendDESWithAds_userType(std::string_view value, std::string_view userType);
    // Class-space host: space-padded, DES with the class-space key string, lower-case hexadecimal.
    static std::string extendDESForClassSpace(std::string_view token);
    // The class-space form with another DES key.
    static std::string extendDES_withKey(std::string_view token, std::string_view key);

    // 32 upper-case hexadecimal digits of the MD5 of the text (up to its first zero byte).
    static std::string Skolvamd5(std::string_view text);
    // Base64 of the MD5 of the text followed directly by the request key.
    static std::string Skolvamd5_base64(std::string_view text);

    // The text padded with spaces to whole 8-byte blocks, then DES3Util::encrypt.
    static std::string encodeDES(std::string_view text);
    // The input padded with spaces to whole 8-byte blocks, then DES3Util::decrypt.
    static std::optional<std::string> decryptDES(std::string_view base64Text);

    // A new random UUID: 36 characters, upper-case hexadecimal in groups of 8-4-4-4-12.
    static std::string getUDID();

    // The building blocks, exposed for the servers' side of the tests.
    static std::string timeStamp();
    static std::string padWithSpaces(std::string_view text);

    static constexpr std::uint32_t kRandomBound = 999999;
};

}  // namespace lumesca
