/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, adding what those leave
 * to the caller: size limits, room for a terminating NUL, strict input checks and removal of
 * padding bytes.
 */
#include "foundation/Base64.h"

#include <algorithm>
#include <climits>

#include <openssl/evp.h>

namespace lumesca {
namespace {

bool isBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string base64Encode(ByteView bytes) {
    // Keeps the text length within int: the largest size let through, 1610612730 bytes, gives
    // 2147483640 characters.
    if (bytes.empty() || bytes.size() > INT_MAX / 4 * 3 - 3) {
        return {};
    }
    // The extra byte is for the NUL that EVP_EncodeBlock appends: 5 bytes need 4 * 2 + 1 = 9, and
    // the resize cuts that to 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return text;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](char c) { return !isAsciiSpace(c); });
    if (compact.size() % 4 != 0 || compact.size() > INT_MAX) {
        return std::nullopt;
    }
    if (compact.empty()) {
        return Bytes{};
    }
    const std::size_t padding = compact.ends_with("==") ? 2 : compact.ends_with('=') ? 1 : 0;
    const auto body = std::string_view(compact).substr(0, compact.size() - padding);
    // At most two "=" were cut from the end, so one still in the body is misplaced: "A===" leaves
    // "A=" and fails.
    if (!std::all_of(body.begin(), body.end(), isBase64Letter)) {
        return std::nullopt;
    }
    Bytes bytes(compact.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                        static_cast<int>(compact.size()));
    if (decoded < 0 || static_cast<std::size_t>(decoded) < padding) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as zero bytes: "TWE=" decodes to 3 bytes, and taking off 1
    // leaves "Ma".
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

}  // namespace lumesca
