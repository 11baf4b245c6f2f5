#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Hardware and system facts of the device: its machine identifier and the model, processor and Bluetooth
// facts derived from it, processor count and load, memory, disk space and battery. Failures give the
// neutral values documented per operation; nothing is raised. Safe from any thread.
namespace lumesca::DeviceHardware {

// Hardware selectors of getSysInfo().
inline constexpr int kHardwareCpuCount = 3;
inline constexpr int kHardwarePhysicalMemory = 5;
inline constexpr int kHardwarePageSize = 7;
inline constexpr int kHardwareKernelReleaseDate = 26;

// The system-information text of a name: "hw.machine" (the device's machine identifier), "hw.model",
// "kern.ostype", "kern.version", "kern.osrelease", "kern.hostname"; the empty text for any other name.
std::string getSysInfoByName(const char* name);
std::string platform();         // "hw.machine"
std::string kernelVersion();    // "kern.version"
std::string internalversion();  // "hw.model"
std::string kernelForOsType();  // "kern.ostype"

// The hardware value of a selector above, 64 bits wide so that memory sizes do not wrap; 0 when the
// system has no such value (the kernel release date is one of them).
std::int64_t getSysInfo(int selector);
std::int64_t cpuCount();
std::int64_t totalMemoryBytes();
std::int64_t KernReLeaseDate();

// The model number of a machine identifier: 5 to 22 and 24, 25 for the known iPhone, iPod, iPad and
// Apple TV generations, 27 to 30 for unknown ones of each family, 31 for "iFPGA", 2 and 3 for a simulator
// on a screen narrower or not narrower than 768 points, 0 for anything else. The device's own identifier
// and main screen for the operations without arguments.
int platformTypeOf(const std::string& machine, double screenWidth);
int platformType();
// "iPhone 6(iPhone7,2)" for the numbers 10 to 14, the plain name for the others, "Unknown iOS device" for
// a number without a name.
std::string platformStringOf(int type, const std::string& machine);
std::string platformString();
std::string cpuTypeOf(int type);
std::string cpuType();
std::string cpuFrequencyOf(int type);
std::string cpuFrequency();
bool bluetoothCheckOf(int type);
bool bluetoothCheck();

// The processor subtype as the host reports it (also logged); 0 when the host does not say.
int subCpuType();
// Each processor's share of busy time since start-up, in percent; empty when the counters cannot be read.
std::vector<float> cpuUsage();
// Free memory in bytes; 0 when it cannot be read.
std::uint64_t freeMemoryBytes();
// The app's resident memory in megabytes; the largest 64-bit integer when it cannot be read.
double usedMemory();
// Free and total bytes of the file system that holds the app's data; 0 when it cannot be read.
std::uint64_t freeDiskSpaceBytes();
std::uint64_t totalDiskSpaceBytes();
// 0 to 1, or -1 when the device does not report it.
double getBatteryleveo();

// Whether files that only a jailbroken device has exist under `root`.
bool isJailBreakUnder(const std::filesystem::path& root);
bool isJailBreak();

}  // namespace lumesca::DeviceHardware
