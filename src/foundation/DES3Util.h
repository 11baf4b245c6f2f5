#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumesca {

// Triple-DES in CBC mode with PKCS7 padding and the fixed IV, one key per purpose, Base64 text outside.
// Failures never raise: encryption gives the empty text; decryption gives the empty text, or nothing when
// the decrypted bytes are not UTF-8.
class DES3Util {
  public:
    // Request key.
    static std::string encrypt(std::string_view plainText);
    // Response key.
    static std::optional<std::string> decrypt(std::string_view base64Text);
    // Ads key.
    static std::string encryptWithAds(std::string_view plainText);
    // The class-space key string followed by its configured 8-byte tail.
    static std::string encryptForClassSpace(std::string_view plainText);
    // Request key (not the response key).
    static std::optional<std::string> decryptTimeError(std::string_view base64Text);
    // Response key (not the ads key).
    static std::optional<std::string> decryptWithAds(std::string_view base64Text);
};

}  // namespace lumesca
