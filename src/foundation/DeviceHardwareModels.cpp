/*
 * Turns a machine identifier into a model number through an ordered rule table, then uses the
 * number to find a row of name, processor, frequency and Bluetooth support. The functions ending
 * in "Of" work from their arguments alone, and their counterparts without arguments supply the
 * device's own identifier and main screen width. The number is the only link between the two
 * tables, so a number returned by a rule needs a row of its own, or the lookup falls back to the
 * first row.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "foundation/DeviceHardware.h"
#include "platform/os/Device.h"
#include "platform/ui/Screen.h"

namespace lumesca::DeviceHardware {
namespace {

// This and the two simulator numbers below must agree with rows of the model table, as they are
// returned without passing through a rule.
constexpr int kUnknownModel = 0;
constexpr int kIPhoneSimulator = 2;
constexpr int kIPadSimulator = 3;
constexpr double kIPadScreenWidth = 768;

// The number is a key and not a position: 23 has no row, so number 24 sits at index 23. The views
// point at string literals, which last for the whole run.
struct ModelFacts {
    int number;
    std::string_view name;
    std::string_view cpu;
    std::string_view frequency;
    bool bluetooth;
};

constexpr std::string_view kUnknownCpu = "Unknown CPU type";
constexpr std::string_view kUnknownFrequency = "Unknown CPU frequency";

// The first row must stay the unknown device, because it is the fallback for a number without a
// row. The size must be kept equal to the rows: too small does not compile, and too large adds
// blank rows with number 0.
constexpr std::array<ModelFacts, 31> kModels = {{
    {0, "Unknown iOS device", kUnknownCpu, kUnknownFrequency, false},
    {1, "iPhone Simulator", kUnknownCpu, kUnknownFrequency, false},
    {2, "iPhone Simulator", kUnknownCpu, kUnknownFrequency, false},
    {3, "iPad Simulator", kUnknownCpu, kUnknownFrequency, false},
    {4, "Apple TV Simulator", kUnknownCpu, kUnknownFrequency, false},
    {5, "iPhone 1G", kUnknownCpu, kUnknownFrequency, false},
    {6, "iPhone 3G", "ARM11", "412MHz", true},
    {7, "iPhone 3GS", "ARM Cortex A8", "600MHz", true},
    {8, "iPhone 4", "Apple A4", "1GMHz", true},
    {9, "iPhone 4S", "Apple A5 Double Core", "800MHz", true},
    {10, "iPhone 5", "Apple A6", "1066MHz", true},
    {11, "iPhone 5C", "Apple A6", "1GHz", true},
    {12, "iPhone 5S", "Apple A7", "1228MHz", true},
    {13, "iPhone 6", "Apple A8", "1.4GHz", true},
    {14, "iPhone 6Plus", "Apple A8", "1.4GHz", true},
    {15, "iPod touch 1G", kUnknownCpu, kUnknownFrequency, false},
    {16, "iPod touch 2G", kUnknownCpu, kUnknownFrequency, false},
    {17, "iPod touch 3G", kUnknownCpu, kUnknownFrequency, true},
    {18, "iPod touch 4G", "Apple A4", "800MHz", true},
    {19, "iPad 1G", kUnknownCpu, kUnknownFrequency, true},
    {20, "iPad 2G", kUnknownCpu, kUnknownFrequency, true},
    {21, "iPad 3G", kUnknownCpu, kUnknownFrequency, true},
    {22, "iPad 4G", kUnknownCpu, kUnknownFrequency, true},
    {24, "Apple TV 2G", kUnknownCpu, kUnknownFrequency, false},
    {25, "Apple TV 3G", kUnknownCpu, kUnknownFrequency, false},
    {26, "Apple TV 4G", kUnknownCpu, kUnknownFrequency, false},
    {27, "Unknown iPhone", kUnknownCpu, kUnknownFrequency, false},
    {28, "Unknown iPod", kUnknownCpu, kUnknownFrequency, false},
    {29, "Unknown iPad", kUnknownCpu, kUnknownFrequency, false},
    {30, "Unknown Apple TV", kUnknownCpu, kUnknownFrequency, false},
    {31, "iFPGA", kUnknownCpu, kUnknownFrequency, false},
}};

// How a machine identifier is recognised, tried in this order; the first match wins.
struct MachineRule {
    enum class Test { Equals, StartsWith };
    Test test;
    std::string_view text;
    int number;
};

// The bare family prefixes have to stay last. "iPhone7,2" stops at its exact rule with 13, while
// "iPhone8,1" passes every narrower rule and ends at "iPhone" with 27. Placed first, that prefix
// would take both.
constexpr std::array<MachineRule, 28> kMachineRules = {{
    {MachineRule::Test::Equals, "iFPGA", 31},        {MachineRule::Test::Equals, "iPhone1,1", 5},
    {MachineRule::Test::Equals, "iPhone1,2", 6},     {MachineRule::Test::StartsWith, "iPhone2", 7},
    {MachineRule::Test::StartsWith, "iPhone3", 8},   {MachineRule::Test::StartsWith, "iPhone4", 9},
    {MachineRule::Test::Equals, "iPhone5,1", 10},    {MachineRule::Test::Equals, "iPhone5,2", 10},
    {MachineRule::Test::Equals, "iPhone5,3", 11},    {MachineRule::Test::Equals, "iPhone5,4", 11},
    {MachineRule::Test::Equals, "iPhone6,1", 12},    {MachineRule::Test::Equals, "iPhone6,2", 12},
    {MachineRule::Test::Equals, "iPhone7,2", 13},    {MachineRule::Test::Equals, "iPhone7,1", 14},
    {MachineRule::Test::StartsWith, "iPod1", 15},    {MachineRule::Test::StartsWith, "iPod2", 16},
    {MachineRule::Test::StartsWith, "iPod3", 17},    {MachineRule::Test::StartsWith, "iPod4", 18},
    {MachineRule::Test::StartsWith, "iPad1", 19},    {MachineRule::Test::StartsWith, "iPad2", 20},
    {MachineRule::Test::StartsWith, "iPad3", 21},    {MachineRule::Test::StartsWith, "iPad4", 22},
    {MachineRule::Test::StartsWith, "AppleTV2", 24}, {MachineRule::Test::StartsWith, "AppleTV3", 25},
    {MachineRule::Test::StartsWith, "iPhone", 27},   {MachineRule::Test::StartsWith, "iPod", 28},
    {MachineRule::Test::StartsWith, "iPad", 29},     {MachineRule::Test::StartsWith, "AppleTV", 30},
}};

bool matchesMachineRule(const MachineRule& rule, std::string_view machine) {
    // Equality separates variants, such as "iPhone7,2" (13) and "iPhone7,1" (14). A prefix groups
    // them: "iPhone3,1" and "iPhone3,3" both give 8.
    return rule.test == MachineRule::Test::Equals ? machine == rule.text : machine.starts_with(rule.text);
}

const ModelFacts& modelFacts(int number) {
    const auto found = std::find_if(kModels.begin(), kModels.end(),
                                    [number](const ModelFacts& model) { return model.number == number; });
    // A missing number, such as 23, gives the first row, so callers always get a usable reference
    // into the constant table.
    return found == kModels.end() ? kModels.front() : *found;
}

}  // namespace

int platformTypeOf(const std::string& machine, double screenWidth) {
    for (const auto& rule : kMachineRules) {
        if (matchesMachineRule(rule, machine)) {
            return rule.number;
        }
    }
    // Simulators identify themselves by processor architecture. "i386" is caught by its ending,
    // but "x86_64" ends in "64" and needs its own comparison. A width of 375 then gives 2, and
    // exactly 768 gives 3.
    if (machine.ends_with("86") || machine == "x86_64") {
        return screenWidth < kIPadScreenWidth ? kIPhoneSimulator : kIPadSimulator;
    }
    return kUnknownModel;
}

int platformType() {
    return platformTypeOf(platform(), ui::Screen::main().width());
}

std::string platformStringOf(int type, const std::string& machine) {
    const ModelFacts& model = modelFacts(type);
    // The newer phones name their exact variant as well.
    if (model.number >= 10 && model.number <= 14) {
        return fmt::format("{}({})", model.name, machine);
    }
    return std::string(model.name);
}

std::string platformString() {
    // The identifier is read once, so the model number and the variant shown in brackets come from
    // the same text.
    const std::string machine = platform();
    return platformStringOf(platformTypeOf(machine, ui::Screen::main().width()), machine);
}

std::string cpuTypeOf(int type) {
    return std::string(modelFacts(type).cpu);
}

std::string cpuType() {
    // For "iPhone6,1" the rules give 12, whose row says "Apple A7".
    return cpuTypeOf(platformType());
}

std::string cpuFrequencyOf(int type) {
    // The text is copied from the table as it stands and is meant for display; units differ
    // between rows, as in "1228MHz" and "1.4GHz".
    return std::string(modelFacts(type).frequency);
}

std::string cpuFrequency() {
    return cpuFrequencyOf(platformType());
}

bool bluetoothCheckOf(int type) {
    // False also covers unknown models: an unrecognised iPhone has number 27, whose row says
    // false.
    return modelFacts(type).bluetooth;
}

bool bluetoothCheck() {
    return bluetoothCheckOf(platformType());
}

}  // namespace lumesca::DeviceHardware
