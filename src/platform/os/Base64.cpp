#include "platform/os/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace os {
namespace {

bool isBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

unsigned base64LetterValue(char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<unsigned>(c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned>(c - 'a') + 26;
    }
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0') + 52;
    }
    return c == '+' ? 62 : 63;
}

// OpenSSL's block decoder accepts padding anywhere and up to three pad characters, and ignores the bits of
// the last letter that padding leaves over; check the shape first, so that one text stands for one data.
bool isCanonicalBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return false;
    }
    const auto body = text.substr(0, text.find_last_not_of('=') + 1);
    const std::size_t padding = text.size() - body.size();
    if (padding > 2 || !std::all_of(body.begin(), body.end(), isBase64Letter)) {
        return false;
    }
    // One pad character leaves 2 bits of the last letter unused, two leave 4: an encoder writes them as 0.
    const unsigned unusedBits = padding == 1 ? 0x3 : padding == 2 ? 0xF : 0;
    return body.empty() || (base64LetterValue(body.back()) & unusedBits) == 0;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3)) {
        return {};
    }
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(std::max(written, 0)));
    return text;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (!isCanonicalBase64(text) || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    if (text.empty()) {
        return std::string();
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0) {
        return std::nullopt;
    }
    // The block decoder counts the bytes that the padding stands for; they are not part of the data.
    const auto padding = static_cast<std::size_t>(std::count(text.end() - 2, text.end(), '='));
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

}  // namespace os
