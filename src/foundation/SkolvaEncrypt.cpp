/*
 * Builds the encrypted and hashed texts that accompany requests, and random identifiers. The
 * extend forms join the caller's value with a local time stamp and a random number before
 * encrypting, so repeated calls with the same value normally give different results. Keys for the
 * class space and the salted digest come from the configuration.
 */
#include "foundation/SkolvaEncrypt.h"

#include <fmt/format.h>

#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/DES3Util.h"
#include "foundation/DesUtil.h"
#include "foundation/Log.h"
#include "foundation/ZonedTime.h"
#include "platform/os/Base64.h"
#include "platform/os/Clock.h"
#include "platform/os/Random.h"

namespace lumesca {
namespace {

std::uint32_t drawExtendRandom() {
    return os::randomBelow(SkolvaEncrypt::kRandomBound);
}

// The class-space forms: "token,time,random" padded to whole DES blocks. The log line hides the token.
std::string desExtend(std::string_view token, std::string_view key) {
    const std::string tail = fmt::format(",{},{}", SkolvaEncrypt::timeStamp(), drawExtendRandom());
    const std::string padded = SkolvaEncrypt::padWithSpaces(std::string(token) + tail);
    // The token is masked and the rest is cut from the padded text at the token's length, so the
    // line shows the time, the number and the trailing spaces.
    LOG_DEBUG("extend:{}{}", logging::maskSecret(token), std::string_view(padded).substr(token.size()));
    return DesUtil::encryptUseDES_key(padded, key);
}

}  // namespace

// Local time of the device, zero-padded so that fields keep their places: 5 March 2024, 09:07:02
// gives "20240305090702".
std::string SkolvaEncrypt::timeStamp() {
    const CivilTime time = civilTime(os::now(), deviceTimeZoneId());
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", time.year, time.month, time.day, time.hour,
                       time.minute, time.second);
}

std::string SkolvaEncrypt::padWithSpaces(std::string_view text) {
    std::string padded(text);
    // Counts bytes, not characters. 13 bytes leave a remainder of 5 and get 3 spaces; 16 bytes, or
    // none, get no padding.
    if (const std::size_t remainder = padded.size() % 8; remainder != 0) {
        padded.append(8 - remainder, ' ');
    }
    return padded;
}

std::string SkolvaEncrypt::extendDES(std::string_view token) {
    const std::string stamp = timeStamp();
    return DES3Util::encrypt(fmt::format("{},{},{}", token, stamp, drawExtendRandom()));
}

std::string SkolvaEncrypt::extendDESWithAds_userType(std::string_view value, std::string_view userType) {
    const std::string stamp = timeStamp();
    const std::string plain = fmt::format("{},{},{},{}", value, userType, stamp, drawExtendRandom());
    LOG_DEBUG("extend ={}", plain);
    return DES3Util::encryptWithAds(plain);
}

std::string SkolvaEncrypt::extendDESForClassSpace(std::string_view token) {
    return desExtend(token, Config::shared().cryptoKeys()->classSpaceKey);
}

std::string SkolvaEncrypt::extendDES_withKey(std::string_view token, std::string_view key) {
    return desExtend(token, key);
}

std::string SkolvaEncrypt::Skolvamd5(std::string_view text) {
    // Hashes only up to the first NUL, as a C string would be read; without one, find gives npos
    // and the whole text is taken.
    const Bytes digest = cipher::md5(bytesOf(text.substr(0, text.find('\0'))));
    std::string hex;
    for (const std::uint8_t byte : digest) {
        hex += fmt::format("{:02X}", byte);
    }
    return hex;
}

std::string SkolvaEncrypt::Skolvamd5_base64(std::string_view text) {
    const std::string salted = std::string(text) + Config::shared().cryptoKeys()->requestKey;
    // Encodes the 16 raw digest bytes, not their hex form, which makes 24 characters.
    return os::base64Encode(textOf(cipher::md5(bytesOf(salted))));
}

std::string SkolvaEncrypt::encodeDES(std::string_view text) {
    return DES3Util::encrypt(padWithSpaces(text));
}

std::optional<std::string> SkolvaEncrypt::decryptDES(std::string_view base64Text) {
    // The spaces go on the base64 text itself, before it is decoded.
    const std::string padded = padWithSpaces(base64Text);
    LOG_DEBUG("extend:{}", logging::maskSecret(padded));
    return DES3Util::decrypt(padded);
}

std::string SkolvaEncrypt::getUDID() {
    std::string bytes = os::randomBytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    std::string text;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 36
        // characters in all.
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            text.push_back('-');
        }
        // The cast keeps a byte above 0x7F from being formatted as a negative number where char is
        // signed.
        text += fmt::format("{:02X}", static_cast<std::uint8_t>(bytes[index]));
    }
    return text;
}

}  // namespace lumesca
