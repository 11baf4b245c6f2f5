#include <array>
#include <utility>

#include "frame/AppDelegate.h"
#include "platform/os/Device.h"

namespace lumesca {
namespace {

// Machine identifiers by the model code the app gives them.
constexpr std::array<std::pair<std::string_view, int>, 15> kAppDelegateDeviceModels{{
    {"iPhone3,1", 0},
    {"iPhone3,2", 0},
    {"iPhone3,3", 0},
    {"iPhone4,1", 1},
    {"iPhone5,1", 2},
    {"iPhone5,2", 2},
    {"iPhone5,3", 3},
    {"iPhone5,4", 3},
    {"iPhone6,1", 4},
    {"iPhone6,2", 4},
    {"iPhone7,1", 6},
    {"iPhone7,2", 5},
    {"iPhone8,1", 8},
    {"iPhone8,2", 9},
    {"iPhone8,4", 7},
}};
// Every other machine counts as the most common model of its time.
constexpr int kAppDelegateOtherDeviceModel = 5;

}  // namespace

int AppDelegate::deviceModelCodeOf(std::string_view machine) {
    for (const auto& [identifier, code] : kAppDelegateDeviceModels) {
        if (identifier == machine) {
            return code;
        }
    }
    return kAppDelegateOtherDeviceModel;
}

int AppDelegate::deviceModel() {
    static const int code = deviceModelCodeOf(os::Device::current().machine());
    return code;
}

}  // namespace lumesca
