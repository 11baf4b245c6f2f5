/*
 * Checks the phone the app believes it runs on: its default facts, the setters, and the two
 * identifiers that belong to an install. The identifiers are kept in a property list in the
 * sandbox and also in memory, so the tests act out a restart by dropping the memory, and a new
 * install by deleting the file as well. The time zone follows the environment, and the IPv4
 * address, unless set, comes from the machine itself.
 */
#include "platform/os/Device.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "platform/os/Files.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Random.h"
#include "platform/os/Sandbox.h"
#include "support/SandboxFixture.h"
#include "support/ScopedEnvironment.h"

namespace os {
namespace {

using lumesca::test::ScopedEnvironment;

// Lowercase only. regex_match must cover the whole text, so a longer one fails too.
const std::regex kDeviceIdentifierShape("[0-9a-f]{40}");
// An uppercase version 4 UUID: the third group starts with 4, and the fourth with 8, 9, A or B,
// which carries the variant bits.
const std::regex kVendorIdentifierShape(
    "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");

class DeviceTest : public lumesca::test::SandboxFixture {
  protected:
    // Seeding would outlast the test that asked for it, so each test ends by putting the normal
    // source back.
    void TearDown() override { restoreRandomSource(); }

    std::filesystem::path identifiersFile() const { return Sandbox::library() / "DeviceIdentifiers.plist"; }

    // A new install: the identifiers file is gone and nothing is held in memory.
    void reinstall() const {
        // Both steps are needed: with the file left, the old identifiers would be read back, and
        // with the memory left, they would not be made anew.
        std::filesystem::remove(identifiersFile());
        Device::resetForTesting();
    }
};

TEST_F(DeviceTest, DefaultsDescribeTheReferencePhone) {
    const auto& device = Device::current();
    EXPECT_EQ(device.model(), "iPhone");
    EXPECT_EQ(device.machine(), "iPhone7,2");
    EXPECT_EQ(device.systemName(), "iOS");
    EXPECT_EQ(device.systemVersion(), "10.3");
    EXPECT_EQ(device.locale(), "zh_CN");
    EXPECT_EQ(device.carrier(), SimCarrier{}) << "no SIM";
    EXPECT_EQ(device.radioAccessTechnology(), std::nullopt);
    EXPECT_EQ(device.batteryLevel(), -1.0);
}

TEST_F(DeviceTest, IdentifiersAreMadeOncePerInstallAndKeptAcrossRestarts) {
    const std::string deviceId = Device::current().deviceIdentifier();
    const std::string vendorId = Device::current().vendorIdentifier();
    EXPECT_TRUE(std::regex_match(deviceId, kDeviceIdentifierShape)) << deviceId;
    EXPECT_TRUE(std::regex_match(vendorId, kVendorIdentifierShape)) << vendorId;
    // Only the owner may read or write the file, which exists by now because the identifiers have
    // been asked for.
    EXPECT_EQ(std::filesystem::status(identifiersFile()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    Device::resetForTesting();  // a restart
    EXPECT_EQ(Device::current().deviceIdentifier(), deviceId);
    EXPECT_EQ(Device::current().vendorIdentifier(), vendorId);

    reinstall();
    EXPECT_NE(Device::current().deviceIdentifier(), deviceId);
    EXPECT_NE(Device::current().vendorIdentifier(), vendorId);
}

TEST_F(DeviceTest, SeededRandomMakesIdentifiersReproducible) {
    useSeededRandom(2016);
    const std::string first = Device::current().deviceIdentifier();
    reinstall();
    // The first identifier has used up part of the sequence, so it must be started over. Both runs
    // ask for the same identifier first and so draw the same numbers.
    useSeededRandom(2016);
    EXPECT_EQ(Device::current().deviceIdentifier(), first);
}

TEST_F(DeviceTest, DamagedIdentifiersAreReplacedWithWellFormedOnes) {
    // One value is no UUID at all, the other has 6 uppercase digits where 40 lowercase ones
    // belong.
    const nlohmann::ordered_json damaged = {{"vendorIdentifier", "not-a-uuid"},
                                            {"deviceIdentifier", "ABCDEF"}};
    ASSERT_TRUE(PropertyList::writeFile(identifiersFile(), damaged));
    const std::string deviceId = Device::current().deviceIdentifier();
    EXPECT_TRUE(std::regex_match(deviceId, kDeviceIdentifierShape)) << deviceId;
    EXPECT_TRUE(std::regex_match(Device::current().vendorIdentifier(), kVendorIdentifierShape));
    Device::resetForTesting();
    EXPECT_EQ(Device::current().deviceIdentifier(), deviceId) << "the replacement is kept";
}

TEST_F(DeviceTest, EveryFactCanBeSetAndResetBringsTheDefaultsBack) {
    auto& device = Device::current();
    device.setModel("iPad");
    device.setMachine("iPhone8,1");
    device.setSystemName("iPhone OS");
    device.setSystemVersion("9.3");
    device.setTimeZone("Europe/Berlin");
    device.setLocale("en_US");
    device.setVendorIdentifier("00000000-0000-4000-8000-000000000000");
    device.setDeviceIdentifier(std::string(40, 'a'));
    device.setCarrier({"460", "03", "Telmora"});
    device.setRadioAccessTechnology("CTRadioAccessTechnologyLTE");
    device.setIpv4Address("192.0.2.7");
    device.setBatteryLevel(0.5);

    EXPECT_EQ(device.model(), "iPad");
    EXPECT_EQ(device.machine(), "iPhone8,1");
    EXPECT_EQ(device.systemName(), "iPhone OS");
    EXPECT_EQ(device.systemVersion(), "9.3");
    EXPECT_EQ(device.timeZone(), "Europe/Berlin");
    EXPECT_EQ(device.locale(), "en_US");
    EXPECT_EQ(device.vendorIdentifier(), "00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(device.deviceIdentifier(), std::string(40, 'a'));
    EXPECT_EQ(device.carrier(), (SimCarrier{"460", "03", "Telmora"}));
    EXPECT_EQ(device.radioAccessTechnology(), "CTRadioAccessTechnologyLTE");
    EXPECT_EQ(device.ipv4Address(), "192.0.2.7");
    EXPECT_EQ(device.batteryLevel(), 0.5);

    // An empty address set on purpose is an answer of its own and does not fall back to the
    // machine's live address.
    device.setIpv4Address(std::nullopt);
    EXPECT_EQ(device.ipv4Address(), std::nullopt) << "Wi-Fi off";

    Device::resetForTesting();
    // The reference taken before the reset is still in use, so a reset must restore the same
    // object and not build a new one.
    EXPECT_EQ(device.machine(), "iPhone7,2");
    EXPECT_EQ(device.carrier(), SimCarrier{});
    EXPECT_EQ(device.batteryLevel(), -1.0);
    EXPECT_TRUE(std::regex_match(device.deviceIdentifier(), kDeviceIdentifierShape));
}

TEST_F(DeviceTest, TimeZoneComesFromTzOrDefaultsToShanghai) {
    // A leading colon is dropped, and a path into the zoneinfo folder is cut to the zone's name. A
    // path that names no zone, an empty value and an unset variable give Shanghai.
    const struct {
        const char* tz;
        const char* zone;
    } cases[] = {
        {"Europe/Berlin", "Europe/Berlin"},
        {":Asia/Tokyo", "Asia/Tokyo"},
        {"/usr/share/zoneinfo/America/New_York", "America/New_York"},
        {"/etc/localtime", "Asia/Shanghai"},
        {"", "Asia/Shanghai"},
        {nullptr, "Asia/Shanghai"},
    };
    for (const auto& each : cases) {
        ScopedEnvironment tz("TZ", each.tz);
        Device::resetForTesting();
        EXPECT_EQ(Device::current().timeZone(), each.zone) << (each.tz ? each.tz : "(unset)");
    }
}

TEST_F(DeviceTest, TheLiveAddressIsAnIpv4AddressOfAnInterfaceOtherThanLoopback) {
    const auto address = Device::current().ipv4Address();
    if (!address) {
        GTEST_SKIP() << "this machine has no interface with an IPv4 address other than loopback";
    }
    in_addr parsed{};
    EXPECT_EQ(inet_pton(AF_INET, address->c_str(), &parsed), 1) << *address;
    // rfind with position 0 tests only the start of the text: it gives 0 when the address begins
    // with 127. and npos otherwise.
    EXPECT_NE(address->rfind("127.", 0), 0u) << *address;
}

}  // namespace
}  // namespace os
