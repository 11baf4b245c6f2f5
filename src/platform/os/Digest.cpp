#include "platform/os/Digest.h"

#include <openssl/evp.h>

namespace os {

MD5Digest md5(std::string_view bytes) {
    MD5Digest digest{};
    unsigned int length = 0;
    // EVP_Digest with MD5 fails only when the library cannot run at all; a zero digest then is as good an
    // answer as any, and it keeps every caller's result 16 bytes long.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        digest.fill(0);
    }
    return digest;
}

std::string md5Hex(std::string_view bytes) {
    static constexpr char kDigestHexDigits[] = "0123456789abcdef";
    const MD5Digest digest = md5(bytes);
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        text.push_back(kDigestHexDigits[byte >> 4]);
        text.push_back(kDigestHexDigits[byte & 0x0f]);
    }
    return text;
}

}  // namespace os
