/*
 * Checks what DeviceHardware reports about the device from two directions. Model names, numbers
 * and processor texts are compared with a fixed table after the simulated machine and screen are
 * set. Memory, processor, load and disk figures come from the host running the test, so they are
 * held only to bounds and to each other. Battery and jailbreak answers are driven by a set level
 * and by directories made in the sandbox.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/DeviceHardware.h"
#include "platform/os/Device.h"
#include "platform/ui/Screen.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

// The kernel's own count of usable memory, in bytes (a container may show less than the host has).
std::int64_t memoryTotalFromKernel() {
    // Reads one line per turn as a label and a number. If the file cannot be opened or has no
    // MemTotal line the result is 0, and the caller's lower bound then accepts whatever total is
    // not negative.
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    std::int64_t kilobytes = 0;
    while (meminfo >> label >> kilobytes) {
        if (label == "MemTotal:") {
            // The kernel counts in units of 1024 bytes. For example, 2097152 becomes 2147483648,
            // one more than a signed 32-bit value can hold.
            return kilobytes * 1024;
        }
        // Drops the unit and the line end. Otherwise "kB" would be taken as the next label, the
        // number after it would fail to parse and the loop would stop early.
        meminfo.ignore(256, '\n');
    }
    return 0;
}

class DeviceHardwareTest : public test::SandboxFixture {
  protected:
    // The screen is shared by the whole process, so the last width set by a test must not reach
    // the next one.
    void TearDown() override { ui::Screen::main().reset(); }
};

TEST_F(DeviceHardwareTest, MachineIdentifiersNameTheirModel) {
    struct Case {
        const char* machine;
        double screenWidth;
        int number;
        const char* name;
        const char* cpu;
        const char* frequency;
    };
    // Known identifiers are mixed with misses inside a known family, which have numbers of their
    // own: iPhone8,1 gives 27, iPod5,1 gives 28, iPad6,3 gives 29 and AppleTV5,3 gives 30, while
    // Watch1,1 falls through to 0. A model can be named without its processor being known, as
    // iPhone1,1 shows.
    const std::vector<Case> cases = {
        {"iPhone7,2", 375, 13, "iPhone 6(iPhone7,2)", "Apple A8", "1.4GHz"},
        {"iPhone7,1", 414, 14, "iPhone 6Plus(iPhone7,1)", "Apple A8", "1.4GHz"},
        {"iPhone5,3", 320, 11, "iPhone 5C(iPhone5,3)", "Apple A6", "1GHz"},
        {"iPhone6,2", 320, 12, "iPhone 5S(iPhone6,2)", "Apple A7", "1228MHz"},
        {"iPhone1,1", 320, 5, "iPhone 1G", "Unknown CPU type", "Unknown CPU frequency"},
        {"iPhone3,3", 320, 8, "iPhone 4", "Apple A4", "1GMHz"},
        {"iPhone8,1", 375, 27, "Unknown iPhone", "Unknown CPU type", "Unknown CPU frequency"},
        {"iPhone5,9", 320, 27, "Unknown iPhone", "Unknown CPU type", "Unknown CPU frequency"},
        {"iPod4,1", 320, 18, "iPod touch 4G", "Apple A4", "800MHz"},
        {"iPod5,1", 320, 28, "Unknown iPod", "Unknown CPU type", "Unknown CPU frequency"},
        {"iPad3,4", 768, 21, "iPad 3G", "Unknown CPU type", "Unknown CPU frequency"},
        {"iPad6,3", 768, 29, "Unknown iPad", "Unknown CPU type", "Unknown CPU frequency"},
        {"AppleTV3,2", 1920, 25, "Apple TV 3G", "Unknown CPU type", "Unknown CPU frequency"},
        {"AppleTV5,3", 1920, 30, "Unknown Apple TV", "Unknown CPU type", "Unknown CPU frequency"},
        {"iFPGA", 320, 31, "iFPGA", "Unknown CPU type", "Unknown CPU frequency"},
        {"x86_64", 320, 2, "iPhone Simulator", "Unknown CPU type", "Unknown CPU frequency"},
        {"i386", 768, 3, "iPad Simulator", "Unknown CPU type", "Unknown CPU frequency"},
        {"Watch1,1", 320, 0, "Unknown iOS device", "Unknown CPU type", "Unknown CPU frequency"},
    };
    for (const auto& each : cases) {
        // The queries below take no arguments and read shared device state, so machine and width
        // must both be set before the first of them.
        os::Device::current().setMachine(each.machine);
        ui::Screen::main().set(each.screenWidth, 800);
        EXPECT_EQ(DeviceHardware::platform(), each.machine);
        EXPECT_EQ(DeviceHardware::platformType(), each.number) << each.machine;
        EXPECT_EQ(DeviceHardware::platformString(), each.name) << each.machine;
        EXPECT_EQ(DeviceHardware::cpuType(), each.cpu) << each.machine;
        EXPECT_EQ(DeviceHardware::cpuFrequency(), each.frequency) << each.machine;
    }
}

TEST_F(DeviceHardwareTest, BluetoothAndNamesFollowTheModelNumber) {
    // The answer is not a threshold on the number: 5 is refused and 6 accepted, 14 accepted and 15
    // refused. The table above gives 0, 2, 27 and 31 to an unknown device, a simulator, an unknown
    // iPhone and iFPGA.
    for (const int number : {5, 15, 16, 0, 2, 24, 27, 31}) {
        EXPECT_FALSE(DeviceHardware::bluetoothCheckOf(number)) << number;
    }
    for (const int number : {6, 9, 14, 17, 18, 19, 22}) {
        EXPECT_TRUE(DeviceHardware::bluetoothCheckOf(number)) << number;
    }
    EXPECT_EQ(DeviceHardware::platformStringOf(23, "iPad9,9"), "Unknown iOS device");
    // The number chooses the name, not the identifier: platformType gives AppleTV5,3 the number
    // 30, yet 26 passed with it still yields the 4G name. In the next case the identifier only
    // fills the brackets.
    EXPECT_EQ(DeviceHardware::platformStringOf(26, "AppleTV5,3"), "Apple TV 4G");
    EXPECT_EQ(DeviceHardware::platformStringOf(10, "iPhone5,2"), "iPhone 5(iPhone5,2)");
}

TEST_F(DeviceHardwareTest, SystemFactsAreReadFromTheHost) {
    EXPECT_FALSE(DeviceHardware::kernelForOsType().empty());
    EXPECT_FALSE(DeviceHardware::kernelVersion().empty());
    // An unknown name and a null pointer both end in an empty text.
    EXPECT_EQ(DeviceHardware::getSysInfoByName("no.such.name"), "");
    EXPECT_EQ(DeviceHardware::getSysInfoByName(nullptr), "");

    const std::int64_t processors = DeviceHardware::cpuCount();
    EXPECT_GE(processors, 1);
    // The whole of it, however much: a 32-bit value would wrap above 2 GiB.
    EXPECT_GE(static_cast<double>(DeviceHardware::totalMemoryBytes()),
              0.9 * static_cast<double>(memoryTotalFromKernel()));
    EXPECT_GT(DeviceHardware::freeMemoryBytes(), 0u);
    EXPECT_LE(static_cast<std::int64_t>(DeviceHardware::freeMemoryBytes()),
              DeviceHardware::totalMemoryBytes());
    EXPECT_EQ(DeviceHardware::KernReLeaseDate(), 0);
    EXPECT_EQ(DeviceHardware::getSysInfo(12345), 0);

    const std::vector<float> usage = DeviceHardware::cpuUsage();
    // Stops here when there are no readings, since the loop below would then pass without checking
    // one.
    ASSERT_FALSE(usage.empty());
    // An upper bound and not an equality, so fewer readings than processors are accepted.
    EXPECT_LE(static_cast<std::int64_t>(usage.size()), processors);
    for (const float load : usage) {
        EXPECT_GE(load, 0.0f);
        EXPECT_LE(load, 100.0f);
    }

    const double used = DeviceHardware::usedMemory();
    EXPECT_GT(used, 1.0);      // a test process under the sanitizers holds more than a megabyte
    // The figure is in megabytes, so 1 << 20 is 1048576 MB.
    EXPECT_LT(used, 1 << 20);  // and less than a terabyte

    EXPECT_GT(DeviceHardware::totalDiskSpaceBytes(), 0u);
    EXPECT_LE(DeviceHardware::freeDiskSpaceBytes(), DeviceHardware::totalDiskSpaceBytes());
}

TEST_F(DeviceHardwareTest, BatteryLevelComesFromTheDevice) {
    // Before a level is set the answer is -1, which cannot be mistaken for an empty battery; set
    // levels are fractions, 0.35 for 35 percent.
    EXPECT_EQ(DeviceHardware::getBatteryleveo(), -1.0);
    os::Device::current().setBatteryLevel(0.35);
    EXPECT_DOUBLE_EQ(DeviceHardware::getBatteryleveo(), 0.35);
}

TEST_F(DeviceHardwareTest, AJailbreakIsToldByTheFilesItLeaves) {
    EXPECT_FALSE(DeviceHardware::isJailBreak());
    // A directory in the sandbox plays the file system root, so the marker is never created on the
    // host.
    const std::filesystem::path root = home() / "root";
    std::filesystem::create_directories(root / "Applications");
    // An Applications directory alone proves nothing; the Cydia.app entry inside it turns the
    // answer.
    EXPECT_FALSE(DeviceHardware::isJailBreakUnder(root));
    std::filesystem::create_directories(root / "Applications" / "Cydia.app");
    EXPECT_TRUE(DeviceHardware::isJailBreakUnder(root));
}

}  // namespace
}  // namespace lumesca
