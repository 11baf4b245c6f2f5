#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumesca {

// Single DES in ECB mode without padding; the key is the first 8 bytes of the key text. Callers pad the
// text to whole 8-byte blocks themselves. At most 1024 bytes go through in either direction.
class DesUtil {
  public:
    // Lower-case hexadecimal of the cipher text; the empty text (and the log line "DES加密失败") when the
    // text is not whole blocks, is over 1024 bytes, or the key is shorter than 8 bytes.
    static std::string encryptUseDES_key(std::string_view plainText, std::string_view key);

    // The plain text of a hexadecimal cipher text; nothing (and the log line "DES解密失败") on failure,
    // and nothing when the plain bytes are not UTF-8.
    static std::optional<std::string> decryptUseDES_key(std::string_view hexText, std::string_view key);

    static constexpr std::size_t kMaxBytes = 1024;
};

}  // namespace lumesca
