/*
 * Pins down the record that eventRecordWithParams builds from a caller's JSON parameters. The
 * fixture fixes the clock, time zone, address, identifier and app version, so that whole records
 * can be compared with literals. The tests go from a typical launch event to blank user ids, then
 * to callers who fill in keys the SDK sets itself, and last to parameters that are not a JSON
 * object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/os/Bundle.h"
#include "platform/os/Device.h"
#include "support/SandboxFixture.h"
#include "vtrexpress/VTREEventRecord.h"

namespace vtre {
namespace {

using nlohmann::json;

constexpr const char* kRecordDeviceIdentifier = "0123456789abcdef0123456789abcdef01234567";

// A phone with known facts: 4 May 2016, 21:07:09 in Shanghai.
class VTREEventRecordTest : public lumesca::test::SandboxClockFixture {
  protected:
    // Each fact set here comes back in an expected record: the time zone shapes operTime, the
    // address is operUserIp, the short version is v1 and the identifier is v2. A changed value
    // must be changed in the expectations too.
    void SetUp() override {
        SandboxClockFixture::SetUp();
        os::Device& device = os::Device::current();
        device.setTimeZone("Asia/Shanghai");
        device.setIpv4Address("10.0.0.8");
        device.setDeviceIdentifier(kRecordDeviceIdentifier);
        os::Bundle::main().setShortVersion("4.2.0");
    }
};

TEST_F(VTREEventRecordTest, LaunchFieldsAreCompletedWithTheDeviceFactsAndDefaults) {
    const json record = eventRecordWithParams(
        {{"appId", "113"}, {"actionId", "113001"}, {"userId", "0"}, {"province", "990000"}});

    // The four given values pass through and the other 22 keys are filled in. The whole object is
    // compared, so a key added to the record or dropped from it fails here.
    const json expected = {
        {"operTime", "2016-05-04 21-07-09"},
        {"userId", "0"},
        {"appId", "113"},
        {"actionId", "113001"},
        {"userType", ""},
        {"objectId", ""},
        {"objectName", ""},
        {"objectUrl", ""},
        {"province", "990000"},
        {"city", ""},
        {"operUserIp", "10.0.0.8"},
        {"termType", "iPhone 6 (A1549/A1586)"},
        {"termSystem", "iOS10.3"},
        {"cardType", "mobileCountryCode:-mobileNetworkCode:-carrierName:"},
        {"termManufacturer", "apple"},
        {"termBrowser", "Safari"},
        {"longitude", ""},
        {"latitude", ""},
        {"k1", "appversion"},
        {"v1", "4.2.0"},
        {"k2", "IME"},
        {"v2", kRecordDeviceIdentifier},
        {"k3", ""},
        {"v3", ""},
        {"k4", ""},
        {"v4", ""},
    };
    EXPECT_EQ(record, expected) << record.dump(1);
}

TEST_F(VTREEventRecordTest, BlankOrMissingUserIdBecomesZeroAndNumbersBecomeText) {
    // The literal text "&nbsp;" counts as blank just like spaces and line breaks, so "&nbsp;\r\n"
    // gives "0". An array is neither text nor number and counts as missing.
    const struct {
        json params;
        const char* userId;
    } cases[] = {
        {json::object(), "0"},
        {{{"userId", "   "}}, "0"},
        {{{"userId", "&nbsp;\r\n"}}, "0"},
        {{{"userId", nullptr}}, "0"},
        {{{"userId", 10086}}, "10086"},
        {{{"userId", " 42 "}}, " 42 "},  // a filled value travels as given
        {{{"userId", json::array({7})}}, "0"},
    };
    for (const auto& [params, userId] : cases) {
        EXPECT_EQ(eventRecordWithParams(params)["userId"], userId) << params.dump();
    }
}

TEST_F(VTREEventRecordTest, TheSdkOwnsItsFactsWhileTheCallerKeepsTheFreeSlotsAndExtras) {
    const json record = eventRecordWithParams({
        {"operTime", "yesterday"},
        {"termType", "Nokia"},
        {"termManufacturer", "nokia"},
        {"longitude", "116.4"},
        {"k1", "channel"},
        {"v1", "store"},
        {"k2", "  "},
        {"v3", 3},
        {"extra", {{"nested", nullptr}, {"list", {1, nullptr}}}},
        {"flag", true},
    });

    // What the caller passed for these four keys is dropped: "yesterday" gives way to the
    // fixture's clock, and "116.4" to an empty text.
    EXPECT_EQ(record["operTime"], "2016-05-04 21-07-09");
    EXPECT_EQ(record["termType"], "iPhone 6 (A1549/A1586)");
    EXPECT_EQ(record["termManufacturer"], "apple");
    EXPECT_EQ(record["longitude"], "");
    // A filled slot wins over its default, so k1 stays "channel" instead of "appversion"; k2,
    // given as two spaces, falls back to "IME".
    EXPECT_EQ(record["k1"], "channel");
    EXPECT_EQ(record["v1"], "store");
    EXPECT_EQ(record["k2"], "IME");
    EXPECT_EQ(record["v2"], kRecordDeviceIdentifier);
    EXPECT_EQ(record["v3"], "3");
    EXPECT_EQ(record["flag"], true) << "extra keys travel with their values unchanged";
    // The replacement reaches into nested dictionaries and lists. The number 1 stays a number,
    // unlike v3, which is one of the record's own keys.
    EXPECT_EQ(record["extra"], json({{"nested", ""}, {"list", {1, ""}}}))
        << "null markers become empty texts so that the record can be queued";
}

TEST_F(VTREEventRecordTest, ParamsThatAreNoDictionaryCountAsEmpty) {
    for (const json& params : {json(), json::array({{{"userId", "5"}}}), json("userId")}) {
        const json record = eventRecordWithParams(params);
        // 26 is the key count of the full record in the launch test; the two must change together.
        EXPECT_EQ(record.size(), 26u) << params.dump();
        EXPECT_EQ(record["userId"], "0");
        EXPECT_EQ(record["appId"], "");
    }
}

}  // namespace
}  // namespace vtre
