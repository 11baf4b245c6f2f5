#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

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
    // The same for a decoded value: nothing (a null pointer) and the JSON null are blank, a text is tested as
    // above, and any other value (a number, a truth value, a list, a dictionary) is not blank.
    static bool isBlankString(const nlohmann::json* value);

    // Seconds since 1970-01-01 00:00 UTC as decimal text, the fraction cut off.
    static std::string getTimestampForSecond();
    // True when the network is reachable without first setting up a connection.
    static bool isConnectionAvailable();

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
