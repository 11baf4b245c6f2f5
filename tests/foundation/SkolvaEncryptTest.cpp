/*
 * Checks the encrypted "extend" texts, which join a token, a time stamp and a random number with
 * commas before encryption. Clock, time zone and random source are pinned by the fixture, so the
 * tests can build the expected plain text themselves and compare it with what decryption gives
 * back. Three forms are covered: the gateway form, the ads form with a user type added, and the
 * class space form, which is padded with spaces and written in hex. Time stamps, padding and
 * device identifiers are tested separately.
 */
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "ScopedTimeZone.h"
#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/DES3Util.h"
#include "foundation/DesUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/os/Base64.h"
#include "platform/os/Random.h"
#include "support/LogCapture.h"
#include "support/ManualClockFixture.h"

namespace lumesca {
namespace {

// The manual clock starts at 2016-05-04 13:07:09 UTC, 21:07:09 in the device's zone here.
constexpr const char* kPinnedStamp = "20160504210709";

class ExtendTest : public test::ManualClockFixture {
  protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        // Each test starts from the same seed, so its draws don't depend on the tests run before
        // it.
        os::useSeededRandom(2016);
    }

    void TearDown() override {
        // The random source is global, so it is put back before later tests can draw from the
        // seeded one.
        os::restoreRandomSource();
        ManualClockFixture::TearDown();
    }

    // The random number the next extend will carry, without spending it.
    static std::uint32_t nextRandom(std::uint64_t seed) {
        // Seeding, drawing and seeding again rewinds the source, so the next extend draws the same
        // number. This holds as long as the extend's first draw uses the same bound, and no other
        // draw may come in between.
        os::useSeededRandom(seed);
        const std::uint32_t value = os::randomBelow(SkolvaEncrypt::kRandomBound);
        os::useSeededRandom(seed);
        return value;
    }

    static std::string decryptWithAdsKey(const std::string& base64) {
        const CryptoKeys keys = Config::shared().crypto();
        const auto bytes = cipher::tripleDesCbc(cipher::Direction::Decrypt,
                                                bytesOf(*os::base64Decode(base64)), keys.adsKey, keys.iv);
        // A failed decryption gives an empty string, which can't match an expected text.
        return bytes ? std::string(textOf(*bytes)) : std::string();
    }

    test::ScopedTimeZone zone{"Asia/Shanghai"};
};

TEST_F(ExtendTest, GatewayExtendIsTokenTimeStampAndRandomUnderTheRequestKey) {
    const std::uint32_t random = nextRandom(7);
    const std::string extend = SkolvaEncrypt::extendDES("8f2c1e");
    EXPECT_EQ(DES3Util::decryptTimeError(extend),
              "8f2c1e," + std::string(kPinnedStamp) + "," + std::to_string(random));
}

TEST_F(ExtendTest, IsReproducibleUnderAPinnedClockAndRandomSource) {
    os::useSeededRandom(99);
    const std::string first = SkolvaEncrypt::extendDES("token");
    os::useSeededRandom(99);
    EXPECT_EQ(SkolvaEncrypt::extendDES("token"), first);
    // The same second with another draw differs.
    EXPECT_NE(SkolvaEncrypt::extendDES("token"), first);
    // One second is the smallest step the stamp shows. Reseeding with 99 repeats the random
    // number, so the stamp alone makes the difference.
    advance(1.0);
    os::useSeededRandom(99);
    EXPECT_NE(SkolvaEncrypt::extendDES("token"), first);
}

TEST_F(ExtendTest, MissingTokenLeavesTheLeadingComma) {
    const auto plain = DES3Util::decryptTimeError(SkolvaEncrypt::extendDES(""));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->starts_with("," + std::string(kPinnedStamp) + ",")) << *plain;
}

TEST_F(ExtendTest, RandomElementIsPlainDecimalBelow999999) {
    // A stamp of 14 digits, then a number without leading zeros and of at most six digits. The
    // pattern would still let 999999 through, so the bound is checked separately below.
    const std::regex form(R"(t,\d{14},(0|[1-9]\d{0,5}))");
    for (std::uint64_t seed = 0; seed < 64; ++seed) {
        os::useSeededRandom(seed);
        const auto plain = DES3Util::decryptTimeError(SkolvaEncrypt::extendDES("t"));
        ASSERT_TRUE(plain);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(*plain, match, form)) << *plain;
        EXPECT_LT(std::stoul(match[1]), 999999u);
        EXPECT_EQ(plain->find('\n'), std::string::npos);
    }
}

TEST_F(ExtendTest, AdsExtendCarriesValueAndUserTypeUnderTheAdsKey) {
    const std::uint32_t random = nextRandom(3);
    // The capture must begin before the call, because the line is logged during it.
    test::LogCapture log;
    const std::string extend = SkolvaEncrypt::extendDESWithAds_userType("1001", "3");
    const std::string expected = "1001,3," + std::string(kPinnedStamp) + "," + std::to_string(random);
    EXPECT_EQ(decryptWithAdsKey(extend), expected);
    EXPECT_TRUE(log.contains("extend =" + expected)) << log.text();
}

TEST_F(ExtendTest, ClassSpaceExtendIsPaddedDesInLowerCaseHex) {
    const std::uint32_t random = nextRandom(11);
    const std::string extend = SkolvaEncrypt::extendDESForClassSpace("abc");
    const std::string plain = "abc," + std::string(kPinnedStamp) + "," + std::to_string(random);
    const std::string padded = SkolvaEncrypt::padWithSpaces(plain);
    // Two hex digits stand for each byte, with no further padding block. "abc,", the stamp and a
    // comma make 19 characters; a six-digit number brings that to 25, padded to 32 and written as
    // 64 digits.
    EXPECT_EQ(extend.size(), 2 * padded.size());
    EXPECT_TRUE(std::regex_match(extend, std::regex("[0-9a-f]+")));
    // Decryption keeps the padding spaces, so the comparison is with the padded text.
    EXPECT_EQ(DesUtil::decryptUseDES_key(extend, Config::shared().crypto().classSpaceKey), padded);
}

TEST_F(ExtendTest, ClassSpaceFormWithAnotherKey) {
    os::useSeededRandom(5);
    const std::string extend = SkolvaEncrypt::extendDES_withKey("abc", "K3yOther");
    const auto plain = DesUtil::decryptUseDES_key(extend, "K3yOther");
    ASSERT_TRUE(plain);
    // The random number is not compared here, so it needn't be learned beforehand.
    EXPECT_TRUE(plain->starts_with("abc," + std::string(kPinnedStamp) + ","));
}

TEST_F(ExtendTest, ClassSpaceLogLineHidesTheToken) {
    test::LogCapture log;
    SkolvaEncrypt::extendDESForClassSpace("SESSION-TOKEN-42");
    EXPECT_FALSE(log.contains("SESSION-TOKEN-42")) << log.text();
    EXPECT_TRUE(log.contains("extend:")) << log.text();
    // The comma and stamp after the token are still logged, which shows that the token alone was
    // left out.
    EXPECT_TRUE(log.contains("," + std::string(kPinnedStamp) + ",")) << log.text();
}

TEST_F(ExtendTest, OverlongClassSpaceTokenGivesTheEmptyText) {
    // A token that is too long gives no shortened extend, just an empty result.
    EXPECT_EQ(SkolvaEncrypt::extendDESForClassSpace(std::string(1100, 't')), "");
}

TEST_F(ExtendTest, TimeStampFollowsTheDeviceTimeZone) {
    struct Case {
        const char* zone;
        double moment;
        const char* stamp;
    };
    // The two Shanghai moments are one second apart, on either side of local midnight. Los Angeles
    // is seven hours behind UTC in May and eight in winter, so the last second-half moment falls
    // in the previous year, and its half second is dropped. An unknown zone gives UTC.
    const Case cases[] = {
        {"UTC", 1462367229.0, "20160504130709"},
        {"Asia/Shanghai", 1462377599.0, "20160504235959"},
        {"Asia/Shanghai", 1462377600.0, "20160505000000"},
        {"America/Los_Angeles", 1462367229.0, "20160504060709"},  // daylight saving time
        {"America/Los_Angeles", 1451606400.5, "20151231160000"},  // standard time, a year earlier
        {"No/Such_Zone", 1462367229.0, "20160504130709"},
    };
    for (const auto& sample : cases) {
        // Replaces the fixture's zone for one pass and restores it at the end of each.
        test::ScopedTimeZone caseZone(sample.zone);
        clock().set(sample.moment);
        EXPECT_EQ(SkolvaEncrypt::timeStamp(), sample.stamp) << sample.zone;
    }
}

TEST(SpacePaddingTest, PadsToWholeEightByteBlocks) {
    // Lengths that are already multiples of eight, 0 included, gain nothing; 17 grows to 24.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0},   {1, 8},   {7, 8},  {8, 8},
                                                         {16, 16}, {17, 24}, {24, 24}};
    for (const auto& [length, padded] : cases) {
        const std::string result = SkolvaEncrypt::padWithSpaces(std::string(length, 'x'));
        EXPECT_EQ(result.size(), padded) << length;
        // The first padding character sits right after the text, at index 17 for length 17.
        // Without padding there is none to find.
        EXPECT_EQ(result.find_first_not_of('x'), length < padded ? length : std::string::npos);
    }
}

TEST(UdidTest, IsAnUpperCaseVersionFourUuid) {
    // The fixed 4 is the version digit, and 8, 9, A or B marks the variant.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    const std::string first = SkolvaEncrypt::getUDID();
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    // Each call makes a new identifier, so a caller that needs a stable one must keep it.
    EXPECT_NE(SkolvaEncrypt::getUDID(), first);
}

}  // namespace
}  // namespace lumesca
