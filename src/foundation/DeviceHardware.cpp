/*
 * Collects system facts from uname, sysconf, the /proc files and statvfs, while the machine
 * identifier and battery level come from os::Device. Text lookups by name and numbers by selector
 * each pass through one central function, and the short accessors hand it a fixed name or
 * selector. Nothing is cached here, so figures from separate calls can belong to slightly
 * different moments.
 */
#include "foundation/DeviceHardware.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "foundation/Log.h"
#include "platform/os/Device.h"
#include "platform/os/Sandbox.h"

namespace lumesca::DeviceHardware {
namespace {

// The kernel's own text for one of the names it answers; the empty text for another name.
std::string kernelText(std::string_view name) {
    utsname names{};
    if (uname(&names) != 0) {
        return {};
    }
    // The kernel's machine field names the processor architecture, such as "aarch64", not the
    // device model.
    if (name == "hw.model") {
        return std::string(names.machine);
    }
    if (name == "kern.ostype") {
        return std::string(names.sysname);
    }
    if (name == "kern.version") {
        return std::string(names.version);
    }
    if (name == "kern.osrelease") {
        return std::string(names.release);
    }
    if (name == "kern.hostname") {
        return std::string(names.nodename);
    }
    return {};
}

std::int64_t systemValue(int name) {
    // sysconf answers -1 for a failure or an undetermined value; both become 0, which callers
    // treat as unknown.
    const long value = sysconf(name);
    return value > 0 ? static_cast<std::int64_t>(value) : 0;
}

// The load counters of one processor, in ticks since start-up.
struct ProcessorTicks {
    std::uint64_t user = 0;
    std::uint64_t nice = 0;
    std::uint64_t system = 0;
    std::uint64_t idle = 0;
};

// The per-processor lines of the kernel's statistics ("cpu0 user nice system idle ..."), in order.
std::optional<std::vector<ProcessorTicks>> processorTicks() {
    std::ifstream stat("/proc/stat");
    if (!stat) {
        return std::nullopt;
    }
    std::vector<ProcessorTicks> processors;
    std::string line;
    while (std::getline(stat, line)) {
        // "cpu " is the sum of all processors; the numbered lines follow it.
        if (!line.starts_with("cpu") || line.size() < 4 || line[3] == ' ') {
            // The length is tested before index 3 is read, so a bare "cpu" line is passed over as
            // well.
            continue;
        }
        std::istringstream fields(line);
        std::string label;
        ProcessorTicks ticks;
        // Only the first four counters are taken; later columns are ignored. A line without all
        // four adds no entry, so the positions of later processors would shift.
        if (fields >> label >> ticks.user >> ticks.nice >> ticks.system >> ticks.idle) {
            processors.push_back(ticks);
        }
    }
    if (processors.empty()) {
        return std::nullopt;
    }
    return processors;
}

std::optional<struct statvfs> dataFileSystem() {
    // The struct keyword is needed because a function has the same name.
    struct statvfs facts {};
    if (statvfs(os::Sandbox::home().c_str(), &facts) != 0) {
        return std::nullopt;
    }
    return facts;
}

// Files and folders that only a jailbroken phone has.
constexpr std::array<std::string_view, 5> kJailbreakPaths = {
    "Applications/Cydia.app", "Library/MobileSubstrate/MobileSubstrate.dylib", "private/var/lib/apt",
    "private/var/lib/cydia", "private/var/stash"};

}  // namespace

std::string getSysInfoByName(const char* name) {
    // This must come before the view is built, since that measures the text through the pointer.
    if (name == nullptr) {
        return {};
    }
    const std::string_view wanted(name);
    // Answered before the kernel is asked, because uname has no device identifier to give.
    if (wanted == "hw.machine") {
        return os::Device::current().machine();
    }
    return kernelText(wanted);
}

std::string platform() {
    return getSysInfoByName("hw.machine");
}

std::string kernelVersion() {
    return getSysInfoByName("kern.version");
}

std::string internalversion() {
    return getSysInfoByName("hw.model");
}

std::string kernelForOsType() {
    return getSysInfoByName("kern.ostype");
}

std::int64_t getSysInfo(int selector) {
    switch (selector) {
        case kHardwareCpuCount:
            return systemValue(_SC_NPROCESSORS_CONF);
        case kHardwarePhysicalMemory:
            // The product is 0 when either factor is unknown. With 1048576 pages of 4096 bytes it
            // is 4294967296, one more than 32 unsigned bits can hold.
            return systemValue(_SC_PHYS_PAGES) * systemValue(_SC_PAGESIZE);
        case kHardwarePageSize:
            return systemValue(_SC_PAGESIZE);
        default:
            return 0;
    }
}

std::int64_t cpuCount() {
    return getSysInfo(kHardwareCpuCount);
}

std::int64_t totalMemoryBytes() {
    return getSysInfo(kHardwarePhysicalMemory);
}

std::int64_t KernReLeaseDate() {
    return getSysInfo(kHardwareKernelReleaseDate);
}

int subCpuType() {
    // Linux hosts report no processor subtype.
    constexpr int kNoSubtype = 0;
    LOG_DEBUG("{}", kNoSubtype);
    return kNoSubtype;
}

std::vector<float> cpuUsage() {
    // An unknown count of 0 is raised to 1, so the first processor is still reported.
    const std::int64_t count = std::max<std::int64_t>(cpuCount(), 1);
    const auto processors = processorTicks();
    if (!processors) {
        LOG_DEBUG("Error!");
        return {};
    }
    std::vector<float> usage;
    // The loop ends at the shorter of the counter list and the configured count. cmp_less compares
    // the unsigned index with the signed count by value.
    for (std::size_t index = 0; index < processors->size() && std::cmp_less(index, count); ++index) {
        const ProcessorTicks& ticks = (*processors)[index];
        // With user 30, nice 10, system 10 and idle 150, busy is 50 of 200 and the result is 25
        // percent.
        const double busy = static_cast<double>(ticks.user + ticks.system + ticks.nice);
        const double total = busy + static_cast<double>(ticks.idle);
        // A processor with no ticks counted gives 0 instead of dividing zero by zero.
        usage.push_back(total > 0 ? static_cast<float>(busy / total * 100.0) : 0.0f);
    }
    return usage;
}

std::uint64_t freeMemoryBytes() {
    const std::int64_t pages = systemValue(_SC_AVPHYS_PAGES);
    const std::int64_t pageSize = systemValue(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        LOG_DEBUG("Failed to fetch vm statistics");
        return 0;
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

double usedMemory() {
    // As a double this rounds up to 2 to the power 63, so compare against the same converted
    // value.
    constexpr double kUnknown = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    std::ifstream statm("/proc/self/statm");
    std::uint64_t totalPages = 0;
    std::uint64_t residentPages = 0;
    const std::int64_t pageSize = systemValue(_SC_PAGESIZE);
    // The counts are in pages, and the first is read only to reach the second. For example, 25600
    // resident pages of 4096 bytes give 100 megabytes.
    if (!(statm >> totalPages >> residentPages) || pageSize <= 0) {
        return kUnknown;
    }
    return static_cast<double>(residentPages * static_cast<std::uint64_t>(pageSize)) / 1024.0 / 1024.0;
}

std::uint64_t freeDiskSpaceBytes() {
    const auto facts = dataFileSystem();
    // Block counts are in units of f_frsize. The count is widened before multiplying so that the
    // product is formed in 64 bits.
    return facts ? static_cast<std::uint64_t>(facts->f_bfree) * facts->f_frsize : 0;
}

std::uint64_t totalDiskSpaceBytes() {
    const auto facts = dataFileSystem();
    return facts ? static_cast<std::uint64_t>(facts->f_blocks) * facts->f_frsize : 0;
}

double getBatteryleveo() {
    return os::Device::current().batteryLevel();
}

bool isJailBreakUnder(const std::filesystem::path& root) {
    std::error_code error;
    // The listed paths have no leading slash, because joining an absolute path would discard the
    // root. Passing an error code makes a path that cannot be examined count as absent instead of
    // raising.
    return std::any_of(kJailbreakPaths.begin(), kJailbreakPaths.end(),
                       [&](std::string_view path) { return std::filesystem::exists(root / path, error); });
}

bool isJailBreak() {
    return isJailBreakUnder("/");
}

}  // namespace lumesca::DeviceHardware
