/*
 * Checks the device, text, clock and network helpers of VTREUtils against platform objects whose
 * facts the tests can set. Most tests write a value into a shared object, such as the current
 * device, the main bundle or the fixture's clock, then call a getter and compare the text it
 * returns. Those objects belong to the whole process, so a value set in one row stays until
 * something replaces it. The text tests pass their inputs straight in and need no such
 * preparation.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/net/Reachability.h"
#include "platform/os/Bundle.h"
#include "platform/os/Device.h"
#include "support/SandboxFixture.h"
#include "vtrexpress/VTREUtils.h"

namespace vtre {
namespace {

// Adds nothing to the base fixture, whose clock() the time tests use; it only gives these tests a
// suite name of their own.
class VTREUtilsTest : public lumesca::test::SandboxClockFixture {};

// The lookup is exact: "iPhone7,2" has a name, while "iphone7,2" and the unlisted "iPhone9,1" come
// back unchanged. An unknown model therefore shows up as its raw identifier, and an empty
// identifier stays empty.
TEST_F(VTREUtilsTest, DeviceModelIsTheTableNameOrTheIdentifierItself) {
    const struct {
        const char* machine;
        const char* model;
    } cases[] = {
        {"iPhone7,2", "iPhone 6 (A1549/A1586)"},
        {"iPhone3,1", "iPhone 4 (A1332)"},
        {"iPhone3,2", "iPhone 4 (A1332)"},
        {"iPad2,4", "iPad 2 (A1395+New Chip)"},
        {"iPod5,1", "iPod Touch 5G (A1421/A1509)"},
        {"i386", "iPhone Simulator"},
        {"x86_64", "iPhone Simulator"},
        {"iPad4,6", "iPad Mini 2G (A1491)"},
        {"iPhone9,1", "iPhone9,1"},
        {"iphone7,2", "iphone7,2"},  // identifiers compare with their case
        {"", ""},
    };
    for (const auto& expected : cases) {
        os::Device::current().setMachine(expected.machine);
        EXPECT_EQ(VTREUtils::getCurrentDeviceModel(), expected.model) << expected.machine;
    }
}

// In the first row "\r", "\n", "&nbsp;" and "<br />" are dropped without leaving a space, and the
// outer spaces are trimmed, which gives "abcd". Plain spaces go only at the ends, so "a b" keeps
// its own.
TEST_F(VTREUtilsTest, CleaningRemovesLineBreaksAndMarkupAndTrimsTheEnds) {
    const struct {
        std::string text;
        std::string cleaned;
    } cases[] = {
        {" a\r\nb&nbsp;c<br />d ", "abcd"},
        {"a b", "a b"},
        {"\t \n", ""},
        {"&nbsp;<br /> ", ""},
        {"\u3000\u00a0x\u2028", "x"},  // ideographic and no-break spaces, line separator
        {"a<br>", "a<br>"},            // only the exact "<br />" goes
        {"&nbsp", "&nbsp"},
    };
    for (const auto& [text, cleaned] : cases) {
        EXPECT_EQ(VTREUtils::stringDislodgeBlack(text), cleaned) << text;
    }
}

TEST_F(VTREUtilsTest, BlankTextsCleanToNothing) {
    for (const char* blank : {"", "   ", " \r\n\t", "&nbsp;<br />", "\u3000\u3000"}) {
        EXPECT_TRUE(VTREUtils::isBlankString(blank)) << '"' << blank << '"';
    }
    // The lone byte 0xFF is not valid UTF-8, yet it counts as content. "a<br />" is filled because
    // the letter is left after cleaning.
    for (const char* filled : {"0", "a<br />", " a ", "\xff"}) {
        EXPECT_FALSE(VTREUtils::isBlankString(filled)) << '"' << filled << '"';
    }
}

TEST_F(VTREUtilsTest, BlankValuesAreNothingNullOrBlankTexts) {
    using nlohmann::json;
    // A null pointer means no value at all, unlike the pointer to a JSON null in the first row
    // below; both count as blank.
    EXPECT_TRUE(VTREUtils::isBlankString(nullptr)) << "nothing";
    const struct {
        json value;
        bool blank;
    } cases[] = {
        {nullptr, true}, {"", true},     {" &nbsp;\r\n", true},  {"0", false},
        {0, false},      {false, false}, {json::array(), false}, {json::object(), false},
    };
    // Zero, false and empty containers are values in their own right, so they are not blank.
    for (const auto& [value, blank] : cases) {
        EXPECT_EQ(VTREUtils::isBlankString(&value), blank) << value.dump();
    }
}

TEST_F(VTREUtilsTest, TimestampForSecondIsWholeSecondsSince1970) {
    const struct {
        double moment;
        const char* stamp;
    } cases[] = {
        {1454288703.0, "1454288703"},
        {1454288703.999, "1454288703"},
        {0.5, "0"},
        {4102444800.0, "4102444800"},  // beyond 32 bits
    };
    // The fraction is cut, not rounded: 1454288703.999 stays at 1454288703. The last moment
    // exceeds 2147483647, the signed 32-bit maximum, so the seconds need a wider type.
    for (const auto& expected : cases) {
        clock().set(expected.moment);
        EXPECT_EQ(VTREUtils::getTimestampForSecond(), expected.stamp) << expected.moment;
    }
}

TEST_F(VTREUtilsTest, ConnectionIsAvailableWhileTheNetworkIsReachable) {
    const struct {
        net::NetworkState state;
        bool available;
    } cases[] = {
        {net::NetworkState::wifi(), true},
        {net::NetworkState::cellular("CTRadioAccessTechnologyLTE"), true},
        {net::NetworkState::none(), false},
    };
    for (const auto& [state, available] : cases) {
        net::Reachability::shared().setState(state);
        EXPECT_EQ(VTREUtils::isConnectionAvailable(), available);
    }
    // The last row left the shared network state unreachable; without this line a later test in
    // the same process could start offline.
    net::Reachability::shared().setState(net::NetworkState::wifi());
}

TEST_F(VTREUtilsTest, TimeStampIsLocalWallTimeWithDashesAndLeadingZeros) {
    const struct {
        double moment;
        const char* zone;
        const char* stamp;
    } cases[] = {
        {1454288703.0, "Asia/Shanghai", "2016-02-01 09-05-03"},
        {1454288703.0, "UTC", "2016-02-01 01-05-03"},
        {1467342245.0, "America/New_York", "2016-06-30 23-04-05"},  // summer time, the day before
        {1467342245.9, "UTC", "2016-07-01 03-04-05"},               // the fraction is cut off
    };
    // Both the clock and the zone must be set before the call. 1467342245 is 03:04:05 in UTC, and
    // New York's summer offset of four hours turns it into 23:04:05 on the previous day.
    for (const auto& expected : cases) {
        clock().set(expected.moment);
        os::Device::current().setTimeZone(expected.zone);
        EXPECT_EQ(VTREUtils::getTimeFormatter(), expected.stamp) << expected.zone;
    }
}

TEST_F(VTREUtilsTest, SystemCarrierAddressAndVersionComeFromThePlatform) {
    os::Device& device = os::Device::current();
    device.setSystemVersion("9.3");
    device.setIpv4Address("192.168.31.7");
    os::Bundle::main().setShortVersion("4.3.1");

    EXPECT_EQ(VTREUtils::getCurrentDeviceSystem(), "iOS9.3");
    EXPECT_EQ(VTREUtils::getCurrentDeviceIPAddress(), "192.168.31.7");
    EXPECT_EQ(VTREUtils::getAppVersion(), "4.3.1");
    // This check has to come before the first setCarrier below, since it relies on a device
    // without a SIM.
    EXPECT_EQ(VTREUtils::getCurrentDeviceSim(), "mobileCountryCode:-mobileNetworkCode:-carrierName:")
        << "no SIM leaves the labels empty";

    device.setCarrier({"460", "00", "中国移动"});
    EXPECT_EQ(VTREUtils::getCurrentDeviceSim(),
              "mobileCountryCode:460-mobileNetworkCode:00-carrierName:中国移动");
    // Each part is filled on its own, so a missing network code or name leaves just its label and
    // the country code still appears.
    device.setCarrier({"460", std::nullopt, std::nullopt});
    EXPECT_EQ(VTREUtils::getCurrentDeviceSim(), "mobileCountryCode:460-mobileNetworkCode:-carrierName:");
}

}  // namespace
}  // namespace vtre
