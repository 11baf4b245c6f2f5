// The ciphers against the openssl command line: tests/data/foundation/cipher-fixture.json is written by
// make-cipher-fixture.sh beside it (openssl enc and dgst on the same keys).

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/DES3Util.h"
#include "foundation/DesUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/StringMD5.h"
#include "support/ScopedConfig.h"

namespace lumesca {
namespace {

// Parsing runs with exceptions turned off, so a file that cannot be opened or is not JSON comes
// back as a discarded value, for which is_object() is false. The directory falls back to a path
// relative to the working directory when the environment variable is unset.
nlohmann::json loadCipherFixture() {
    const char* dataDirectory = std::getenv("LUMESCA_TEST_DATA");
    std::ifstream stream(std::string(dataDirectory ? dataDirectory : "tests/data") +
                         "/foundation/cipher-fixture.json");
    return nlohmann::json::parse(stream, nullptr, false);
}

class CipherFixtureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.is_object()) << "cipher-fixture.json is missing or unreadable";
    }

    // Must stay declared above keys: members are initialised in declaration order, and the
    // initialiser of keys reads the fixture.
    const nlohmann::json fixture = loadCipherFixture();
    // The fixture's keys, whatever the shipped configuration holds today.
    test::ScopedConfig keys{nlohmann::json{{"crypto", fixture.value("keys", nlohmann::json::object())}}};
};

TEST_F(CipherFixtureTest, TripleDesEncryptionMatchesOpenssl) {
    // The role named by a sample picks the function under test, because the callers pass text
    // alone and each function finds its own key in the configuration.
    for (const auto& sample : fixture["tripleDes"]) {
        const std::string plain = sample["plain"];
        const std::string role = sample["key"];
        std::string encrypted;
        if (role == "requestKey") {
            encrypted = DES3Util::encrypt(plain);
        } else if (role == "adsKey") {
            encrypted = DES3Util::encryptWithAds(plain);
        } else if (role == "classSpaceKey") {
            encrypted = DES3Util::encryptForClassSpace(plain);
        } else {
            continue;  // the response key is only ever used to decrypt
        }
        EXPECT_EQ(encrypted, sample["base64"]) << role << ": " << plain;
    }
}

TEST_F(CipherFixtureTest, TripleDesDecryptionUsesEachOperationsKey) {
    for (const auto& sample : fixture["tripleDes"]) {
        const std::string role = sample["key"];
        const std::string base64 = sample["base64"];
        // Held as an optional so that one comparison fails both for wrong text and for a
        // decryption that gave nothing.
        const std::optional<std::string> expected = sample["plain"].get<std::string>();
        if (role == "requestKey") {
            EXPECT_EQ(DES3Util::decryptTimeError(base64), expected);
        } else if (role == "responseKey") {
            EXPECT_EQ(DES3Util::decrypt(base64), expected);
            // Ads replies are expected to open with the response key, although encryptWithAds
            // above is checked against samples of the ads key.
            EXPECT_EQ(DES3Util::decryptWithAds(base64), expected);
            // Space-padded to whole blocks of text first; the padding is white space to Base64.
            EXPECT_EQ(SkolvaEncrypt::decryptDES(base64), expected);
        }
    }
}

TEST_F(CipherFixtureTest, DesEncryptionMatchesOpensslInBothDirections) {
    for (const auto& sample : fixture["des"]) {
        const std::string key = sample["key"];
        const std::string plain = sample["plain"];
        // Unlike the triple DES calls, these take the key as an argument and carry the ciphertext
        // as hex.
        EXPECT_EQ(DesUtil::encryptUseDES_key(plain, key), sample["hex"]) << plain;
        EXPECT_EQ(DesUtil::decryptUseDES_key(sample["hex"].get<std::string>(), key), plain);
    }
}

TEST_F(CipherFixtureTest, DigestsMatchOpenssl) {
    for (const auto& sample : fixture["md5"]) {
        const std::string plain = sample["plain"];
        const std::string lower = sample["hex"];
        // One digest from the fixture serves both functions, which differ in letter case: MD5Hash
        // gives lower case and Skolvamd5 upper case.
        std::string upper = lower;
        for (char& c : upper) {
            // The cast to unsigned char matters because toupper is undefined for negative values
            // other than EOF.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(MD5Hash(plain), lower) << plain;
        EXPECT_EQ(SkolvaEncrypt::Skolvamd5(plain), upper) << plain;
    }
}

}  // namespace
}  // namespace lumesca
