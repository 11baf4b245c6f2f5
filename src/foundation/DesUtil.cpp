/*
 * Encrypts text to hexadecimal and decrypts it back, with the same key check and size limit in
 * both directions. A refused key, an oversized input and a cipher failure all leave the output
 * unset, so one branch handles them.
 */
#include "foundation/DesUtil.h"

#include "foundation/CipherEngine.h"
#include "foundation/ConverUtil.h"
#include "foundation/Log.h"
#include "foundation/Utf8.h"

namespace lumesca {
namespace {

constexpr std::size_t kDesKeyLength = 8;

// A key shorter than 8 bytes would have the cipher read past its end; it is refused instead.
std::optional<std::string_view> desKeyOf(std::string_view keyText) {
    if (keyText.size() < kDesKeyLength) {
        return std::nullopt;
    }
    // Bytes after the eighth have no effect: "abcdefghij" acts as "abcdefgh".
    return keyText.substr(0, kDesKeyLength);
}

}  // namespace

std::string DesUtil::encryptUseDES_key(std::string_view plainText, std::string_view key) {
    const auto desKey = desKeyOf(key);
    std::optional<Bytes> output;
    if (desKey && plainText.size() <= kMaxBytes) {
        output = cipher::desEcb(cipher::Direction::Encrypt, bytesOf(plainText), *desKey);
    }
    if (!output) {
        LOG_DEBUG("DES加密失败");
        return {};
    }
    return ConverUtil::parseByteArray2HexString_length(*output, static_cast<std::int32_t>(output->size()));
}

std::optional<std::string> DesUtil::decryptUseDES_key(std::string_view hexText, std::string_view key) {
    const auto desKey = desKeyOf(key);
    const Bytes input = ConverUtil::parseHexToByteArray(hexText);
    std::optional<Bytes> output;
    // The limit counts the decoded bytes, not the hexadecimal digits.
    if (desKey && input.size() <= kMaxBytes) {
        output = cipher::desEcb(cipher::Direction::Decrypt, input, *desKey);
    }
    if (!output) {
        LOG_DEBUG("DES解密失败");
        return std::nullopt;
    }
    std::string text(textOf(*output));
    // A wrong key still yields bytes, as there is no padding to check; this test stops those that
    // are not text, without a log line.
    if (!isValidUtf8(text)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace lumesca
