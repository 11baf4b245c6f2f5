/*
 * Encrypts text to Base64 and decrypts it back; each public method only chooses the configured key
 * for one of two shared helpers. Encryption runs the cipher and then Base64, decryption runs
 * Base64, the cipher and then a UTF-8 check. Each call holds one key snapshot until it returns, so
 * a reload meanwhile cannot pair an old key with a new IV.
 */
#include "foundation/DES3Util.h"

#include <algorithm>
#include <iterator>

#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/Log.h"
#include "foundation/Utf8.h"
#include "platform/os/Base64.h"

namespace lumesca {
namespace {

// White space inside Base64 is skipped (a space-padded token decodes); anything else outside the alphabet
// makes the text not Base64.
std::optional<std::string> decodeBase64IgnoringSpaces(std::string_view text) {
    const auto isWhiteSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    // Replies are megabytes of Base64 without a blank: they decode in place, without a compacted copy.
    if (std::none_of(text.begin(), text.end(), isWhiteSpace)) {
        return os::base64Decode(text);
    }
    std::string compact;
    compact.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [&](char c) { return !isWhiteSpace(c); });
    return os::base64Decode(compact);
}

std::string encryptWith(std::string_view plainText, std::string_view key, std::string_view iv) {
    const auto output = cipher::tripleDesCbc(cipher::Direction::Encrypt, bytesOf(plainText), key, iv);
    if (!output) {
        // The message names lengths only, which keeps key and text out of the log and still shows
        // a key missing from the configuration.
        LOG_DEBUG("3DES encryption failed (key of {} bytes, IV of {} bytes)", key.size(), iv.size());
        return {};
    }
    return os::base64Encode(textOf(*output));
}

// Text that is not Base64, a key or IV of the wrong length and bad padding all give the empty
// text, which is also what an encrypted empty text decrypts to, so a caller cannot tell these
// apart. Only bytes that decrypt but are not UTF-8 give nothing.
std::optional<std::string> decryptWith(std::string_view base64Text, std::string_view key,
                                       std::string_view iv) {
    const auto input = decodeBase64IgnoringSpaces(base64Text);
    if (!input) {
        return std::string();
    }
    const auto output = cipher::tripleDesCbc(cipher::Direction::Decrypt, bytesOf(*input), key, iv);
    if (!output) {
        return std::string();
    }
    std::string text(textOf(*output));
    if (!isValidUtf8(text)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::string DES3Util::encrypt(std::string_view plainText) {
    const auto keys = Config::shared().cryptoKeys();
    return encryptWith(plainText, keys->requestKey, keys->iv);
}

std::optional<std::string> DES3Util::decrypt(std::string_view base64Text) {
    const auto keys = Config::shared().cryptoKeys();
    return decryptWith(base64Text, keys->responseKey, keys->iv);
}

std::string DES3Util::encryptWithAds(std::string_view plainText) {
    const auto keys = Config::shared().cryptoKeys();
    return encryptWith(plainText, keys->adsKey, keys->iv);
}

std::string DES3Util::encryptForClassSpace(std::string_view plainText) {
    const auto keys = Config::shared().cryptoKeys();
    // The joined parts must come to 24 bytes, 16 and 8; with any other total the cipher refuses
    // and the result is empty.
    return encryptWith(plainText, keys->classSpaceKey + keys->classSpaceKeyTail, keys->iv);
}

std::optional<std::string> DES3Util::decryptTimeError(std::string_view base64Text) {
    const auto keys = Config::shared().cryptoKeys();
    // Same key and IV as encrypt, so this is the method that reads back what encrypt wrote.
    return decryptWith(base64Text, keys->requestKey, keys->iv);
}

std::optional<std::string> DES3Util::decryptWithAds(std::string_view base64Text) {
    const auto keys = Config::shared().cryptoKeys();
    return decryptWith(base64Text, keys->responseKey, keys->iv);
}

}  // namespace lumesca
