#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace os {

// The SIM card's carrier; each field is missing when there is no SIM or the carrier leaves it unset.
struct SimCarrier {
    std::optional<std::string> mobileCountryCode;
    std::optional<std::string> mobileNetworkCode;
    std::optional<std::string> carrierName;

    bool operator==(const SimCarrier&) const = default;
};

// Facts about the phone the app runs on. Each one has a default that describes the reference phone and
// can be set by tests; resetForTesting() brings every default back.
//
// The vendor identifier (upper-case UUID text) and the device identifier (40 lower-case hexadecimal
// digits) are made once per install from os::randomBytes and kept in Library/DeviceIdentifiers.plist of
// the sandbox.
//
// The IPv4 address stands for the phone's Wi-Fi interface "en0": unless a test sets it, it is read afresh
// on each call from the first interface that is up, is not a loopback and has an IPv4 address. Nothing
// means no such interface (on the phone: Wi-Fi off), which the statistics SDK reports as "error".
//
// Safe from any thread.
class Device {
  public:
    static Device& current();

    std::string model() const;                                 // "iPhone"
    std::string machine() const;                               // the hardware machine identifier, "iPhone7,2"
    std::string systemName() const;                            // "iOS"
    std::string systemVersion() const;                         // "10.3"
    std::string timeZone() const;                              // from $TZ, else "Asia/Shanghai"
    std::string locale() const;                                // "zh_CN"
    std::string vendorIdentifier() const;                      // persisted per install
    std::string deviceIdentifier() const;                      // persisted per install
    SimCarrier carrier() const;                                // no SIM by default
    std::optional<std::string> radioAccessTechnology() const;  // e.g. "CTRadioAccessTechnologyLTE"
    std::optional<std::string> ipv4Address() const;
    double batteryLevel() const;  // 0 to 1, or -1 when unknown (the default)

    void setModel(std::string model);
    void setMachine(std::string machine);
    void setSystemName(std::string name);
    void setSystemVersion(std::string version);
    void setTimeZone(std::string zone);
    void setLocale(std::string locale);
    void setVendorIdentifier(std::string identifier);
    void setDeviceIdentifier(std::string identifier);
    void setCarrier(SimCarrier carrier);
    void setRadioAccessTechnology(std::optional<std::string> technology);
    // Fixes the address; nothing fixes "no address".
    void setIpv4Address(std::optional<std::string> address);
    void setBatteryLevel(double level);

    // Every default back, and the identifiers read again from the current sandbox on next use.
    static void resetForTesting();

  private:
    struct Facts {
        std::string model;
        std::string machine;
        std::string systemName;
        std::string systemVersion;
        std::string timeZone;
        std::string locale;
        std::optional<std::string> vendorIdentifier;  // loaded or made on first use
        std::optional<std::string> deviceIdentifier;  // loaded or made on first use
        SimCarrier carrier;
        std::optional<std::string> radioAccessTechnology;
        std::optional<std::optional<std::string>> ipv4Address;  // set by a test, else read live
        double batteryLevel = -1.0;
    };

    Device();
    static Facts defaultFacts();
    void loadIdentifiersLocked() const;

    mutable std::mutex mutex_;  // guards facts_
    mutable Facts facts_;       // mutable: the identifiers are read from the sandbox on first use
};

}  // namespace os
