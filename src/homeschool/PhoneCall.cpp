#include "homeschool/PhoneCall.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "foundation/Log.h"
#include "platform/os/Device.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/AlertView.h"

namespace lumesca {
namespace {

// Devices that cannot place a call.
constexpr std::array<std::string_view, 3> kPhoneCallDevicesWithoutPhone{"iPod touch", "iPad", "iPhone Simulator"};

bool phoneCallIsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Scans once and gives up at the first character that does not fit. "+86 10-1234" becomes
// "+86101234"; "+", "12a" and "1+2" yield nothing. A separator before the first digit is refused,
// and several in a row between digits are dropped.
std::optional<std::string> PhoneCall::dialableNumber(std::string_view text) {
    std::string number;
    bool digitSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (phoneCallIsDigit(c)) {
            number.push_back(c);
            digitSeen = true;
        } else if (c == '+' && number.empty() && !digitSeen) {
            number.push_back(c);
        } else if ((c == '-' || c == ' ') && digitSeen) {
            continue;  // written between digits only
        } else {
            return std::nullopt;
        }
    }
    // The loop accepts a separator after any digit, so a trailing one is caught here. Empty text
    // stops at the digitSeen test, before back() is called.
    if (!digitSeen || text.back() == '-' || text.back() == ' ') {
        return std::nullopt;
    }
    return number;
}

bool PhoneCall::dial(std::string_view number) {
    const std::string model = os::Device::current().model();
    if (std::find(kPhoneCallDevicesWithoutPhone.begin(), kPhoneCallDevicesWithoutPhone.end(), model) !=
        kPhoneCallDevicesWithoutPhone.end()) {
        ui::make<ui::AlertView>("无法拨打电话", "本机器不支持拨打电话!", "确定", std::vector<std::string>{})->show();
        return false;
    }
    const auto dialable = dialableNumber(number);
    if (!dialable) {
        // Logs only the length, which keeps the text itself out of the log.
        LOG_WARN("not a phone number, nothing dialled ({} bytes)", number.size());
        return false;
    }
    os::URLOpener::shared().openURL("tel://" + *dialable);
    return true;
}

}  // namespace lumesca
