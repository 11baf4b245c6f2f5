#pragma once

#include <string>
#include <string_view>

namespace vtre {

// Facts about the device and its surroundings at the moment an event is recorded, and the SDK's blank-text
// test. Nothing is cached: every call asks the platform afresh. Safe from any thread.
class VTREUtils {
  public:
    VTREUtils() = delete;

    // Removes every carriage return, line feed, "&nbsp;" and "<br />", then trims white space and line
    // breaks (Unicode spaces included, such as the ideographic space) from both ends. Inner spaces stay.
    static std::string stringDislodgeBlack(std::string_view text);
    // True when the cleaned text is empty: "0" is not blank, "&nbsp;<br /> " is.
    static bool isBlankString(std::string_view text);

    // The current time in the device's time zone, calendar and locale, as "yyyy-MM-dd HH-mm-ss" (with
    // dashes between hours, minutes and seconds).
    static std::string getTimeFormatter();
    // The device model's marketing name, or the hardware machine identifier when it has none.
    static std::string getCurrentDeviceModel();
    // "iOS" followed directly by the system version: "iOS10.3".
    static std::string getCurrentDeviceSystem();
    // "mobileCountryCode:%@-mobileNetworkCode:%@-carrierName:%@" from the SIM's carrier; each missing field
    // (no SIM) is the empty text.
    static std::string getCurrentDeviceSim();
    // The dotted IPv4 address of the Wi-Fi interface, or "error" when it has none.
    static std::string getCurrentDeviceIPAddress();
    // The application's short version ("CFBundleShortVersionString").
    static std::string getAppVersion();
};

}  // namespace vtre
