/*
 * Checks the ciphers and digests at their limits: empty and oversized input, wrong keys, damaged
 * ciphertext and text with zero bytes. Triple DES pads its input, so any length encrypts, and its
 * failures show as empty text or nothing. Single DES takes whole blocks up to a fixed size and
 * also logs its failures, which the tests read through a log capture. Tests that depend on
 * particular keys install them with a ScopedConfig.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/DES3Util.h"
#include "foundation/DesUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/os/Base64.h"
#include "support/LogCapture.h"
#include "support/ScopedConfig.h"

namespace lumesca {
namespace {

TEST(TripleDesTest, EmptyTextEncryptsToOnePaddingBlock) {
    const std::string encrypted = DES3Util::encrypt("");
    // Padding fills a block of 8 bytes even for empty text, and 8 bytes are 12 characters in
    // Base64.
    EXPECT_EQ(encrypted.size(), 12u);
    EXPECT_EQ(DES3Util::decryptTimeError(encrypted), "");
}

TEST(TripleDesTest, WholeBlocksGainAFullPaddingBlock) {
    // Text that already fills a block still gets 8 bytes of padding, so that unpadding is
    // unambiguous: 8 + 8 = 16.
    const auto bytes = os::base64Decode(DES3Util::encrypt("12345678"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 16u);
}

TEST(TripleDesTest, NonAsciiTextRoundTripsAsUtf8) {
    const std::string text = "老师：明天交作业 📚";
    EXPECT_EQ(DES3Util::decryptTimeError(DES3Util::encrypt(text)), text);
}

TEST(TripleDesTest, GarbageDecryptsToTheEmptyTextOrNothing) {
    const std::string otherKeys = DES3Util::encrypt("encrypted with the request key, not the response key");
    const std::string inputs[] = {
        R"({"result":"1","msg":"ok"})",  // a plain JSON reply
        "not base64 at all!",
        "",
        "QUJD",                  // valid Base64, 3 bytes: no whole block
        "AAAAAAAAAAA=",          // one block that does not unpad
        otherKeys,               // the wrong key
        std::string(4096, 'A'),  // long, whole blocks of zeros
        std::string("\0\xff\xfe", 3),
    };
    for (const auto& input : inputs) {
        const auto decrypted = DES3Util::decrypt(input);
        // Both outcomes are accepted because garbage can fail at different stages. The message is
        // built only when the check fails, and in that case there is a value to dereference.
        EXPECT_TRUE(!decrypted || decrypted->empty()) << "input: " << input << " gave: " << *decrypted;
    }
}

TEST(TripleDesTest, WrongKeyLengthsFailQuietlyInsteadOfReadingPastTheKey) {
    test::ScopedConfig shortKeys(
        nlohmann::json{{"crypto", {{"requestKey", "SHORT"}, {"responseKey", ""}, {"iv", "1"}}}});
    EXPECT_EQ(DES3Util::encrypt("text"), "");
    // The response key is empty here, and the result is present but empty, not missing.
    EXPECT_EQ(DES3Util::decrypt("2+tmpqQI9HA="), "");
}

TEST(TripleDesTest, DecryptToleratesWhiteSpaceInsideBase64) {
    const std::string encrypted = DES3Util::encrypt("spaced out");
    // The break falls after a complete group of four characters, with more spaces at the end.
    const std::string spaced = encrypted.substr(0, 4) + " \n" + encrypted.substr(4) + "    ";
    EXPECT_EQ(DES3Util::decryptTimeError(spaced), "spaced out");
}

TEST(DesTest, RefusesWhatDoesNotFitAndSaysSo) {
    struct Case {
        std::string plain;
        std::string key;
    };
    // No padding is added here, so the length must be a multiple of 8. The 1032 characters are 129
    // whole blocks, which isolates the size limit from the block rule.
    const Case cases[] = {
        {std::string(1025, 'a'), "Cl0bqSz9hvC2b235"},  // over the 1024-byte buffer
        {std::string(1032, 'a'), "Cl0bqSz9hvC2b235"},  // over it in whole blocks
        {"1234567", "Cl0bqSz9hvC2b235"},               // not whole blocks
        {"12345678", "short"},                         // a key shorter than 8 bytes
    };
    for (const auto& sample : cases) {
        // A new capture for each case, so a message logged for an earlier one cannot satisfy this
        // check.
        test::LogCapture log;
        EXPECT_EQ(DesUtil::encryptUseDES_key(sample.plain, sample.key), "") << sample.plain.size();
        EXPECT_TRUE(log.contains("DES加密失败"));
    }
}

TEST(DesTest, LargestInputStillEncrypts) {
    // 1024 bytes are exactly the limit, and each becomes two hex digits, with no padding block
    // added.
    EXPECT_EQ(DesUtil::encryptUseDES_key(std::string(1024, 'a'), "Cl4ssSp4").size(), 2048u);
}

TEST(DesTest, UsesOnlyTheFirstEightKeyCharacters) {
    EXPECT_EQ(DesUtil::encryptUseDES_key("12345678", "Cl0bqSz9hvC2b235"),
              DesUtil::encryptUseDES_key("12345678", "Cl4ssSp4-anything"));
    // DES ignores the lowest bit of each key byte (parity), so the keys differ in another bit.
    EXPECT_NE(DesUtil::encryptUseDES_key("12345678", "Cl4ssSp4"),
              DesUtil::encryptUseDES_key("12345678", "Cl4ssSp6"));
}

TEST(DesTest, DecryptingGarbageGivesNothingAndSaysSo) {
    // An odd number of digits, nine bytes that do not fill whole blocks, and 1025 bytes, one over
    // the limit.
    const std::string inputs[] = {"abc", "0011223344556677ff", std::string(2050, '0')};
    for (const auto& input : inputs) {
        test::LogCapture log;
        EXPECT_EQ(DesUtil::decryptUseDES_key(input, "Cl0bqSz9hvC2b235"), std::nullopt) << input;
        EXPECT_TRUE(log.contains("DES解密失败"));
    }
    // Bytes that decrypt but are not UTF-8 are nothing as well.
    const std::string notText =
        DesUtil::encryptUseDES_key(std::string("\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8", 8), "Cl4ssSp4");
    // The eight bytes form one whole block and decrypt correctly, so it is the check for valid
    // text that rejects them.
    EXPECT_EQ(DesUtil::decryptUseDES_key(notText, "Cl4ssSp4"), std::nullopt);
}

TEST(SkolvaDigestTest, UpperCaseDigestStopsAtTheFirstZeroByte) {
    // The explicit length of 7 keeps the zero byte and the text after it in the string; the digest
    // must ignore both.
    EXPECT_EQ(SkolvaEncrypt::Skolvamd5(std::string("abc\0def", 7)), SkolvaEncrypt::Skolvamd5("abc"));
    EXPECT_EQ(SkolvaEncrypt::Skolvamd5("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(SkolvaDigestTest, SaltedBase64DigestAppendsTheRequestKey) {
    test::ScopedConfig keys(nlohmann::json{{"crypto", {{"requestKey", "TARNWELLTARNWELLTARNWELL"}}}});
    // printf 'abcTARNWELLTARNWELLTARNWELL' | openssl dgst -md5 -binary | base64
    EXPECT_EQ(SkolvaEncrypt::Skolvamd5_base64("abc"), "sAkPRsT4/apec2i41XBpxg==");
}

TEST(SkolvaDigestTest, SpacePaddedTripleDesRoundTrips) {
    const std::string encoded = SkolvaEncrypt::encodeDES("abc");
    // The text is filled with five spaces to 8 bytes before encryption. Decrypting removes the
    // cipher's own padding but not these spaces, so callers get them back.
    EXPECT_EQ(DES3Util::decryptTimeError(encoded), "abc     ");
}

}  // namespace
}  // namespace lumesca
