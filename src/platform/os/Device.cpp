/*
 * Keeps one process-wide set of phone facts behind a mutex, with getters that return copies and
 * setters that override them. Most facts are filled in at construction, but two are resolved
 * later: the install identifiers are read from the sandbox, or made and written there, on first
 * request, and the IPv4 address is looked up on each call unless one has been set. Helpers above
 * the class make and check the identifiers, and read the time zone and the network interfaces.
 */
#include "platform/os/Device.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/os/PropertyList.h"
#include "platform/os/Random.h"
#include "platform/os/Sandbox.h"

namespace os {
namespace {

constexpr const char* kIdentifiersFile = "DeviceIdentifiers.plist";
constexpr const char* kVendorKey = "vendorIdentifier";
constexpr const char* kDeviceKey = "deviceIdentifier";
constexpr const char* kDefaultTimeZone = "Asia/Shanghai";

std::string hexOf(std::string_view bytes, const char* digits) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // Plain char may be signed, and a byte such as 0xE6 would then be a negative index. As
        // unsigned it gives digits[14] and digits[6], "e6".
        const auto value = static_cast<unsigned char>(byte);
        text += digits[value >> 4];
        text += digits[value & 0x0f];
    }
    return text;
}

// Empty text passes, so callers check the length themselves.
bool isHexText(std::string_view text, std::string_view digits) {
    return std::all_of(text.begin(), text.end(), [digits](char c) { return digits.find(c) != digits.npos; });
}

// A random (version 4) UUID in the phone's upper-case form, e.g. "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
std::string makeVendorIdentifier() {
    std::string bytes = randomBytes(16);
    // The high half of byte 6 holds the version and the top two bits of byte 8 the variant. For
    // example 0xAB becomes 0x4B here, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<char>((static_cast<unsigned char>(bytes[6]) & 0x0f) | 0x40);
    bytes[8] = static_cast<char>((static_cast<unsigned char>(bytes[8]) & 0x3f) | 0x80);
    const std::string hex = hexOf(bytes, "0123456789ABCDEF");
    // The 32 digits are cut into groups of 8, 4, 4, 4 and 12, which puts the dashes at offsets 8,
    // 13, 18 and 23, where isVendorIdentifier() looks for them.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

// Checks the shape only: length, dashes and upper-case digits. The version and variant bits are
// not looked at, so a UUID of another version is accepted.
bool isVendorIdentifier(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (const std::size_t dash : {8u, 13u, 18u, 23u}) {
        if (text[dash] != '-') {
            return false;
        }
    }
    std::string digits(text);
    digits.erase(std::remove(digits.begin(), digits.end(), '-'), digits.end());
    // All dashes were removed, not just the four expected ones, so a fifth dash leaves 31 digits
    // and the text is refused.
    return digits.size() == 32 && isHexText(digits, "0123456789ABCDEF");
}

// Twenty bytes at two digits each give the 40 that isDeviceIdentifier() requires.
std::string makeDeviceIdentifier() {
    return hexOf(randomBytes(20), "0123456789abcdef");
}

bool isDeviceIdentifier(std::string_view text) {
    return text.size() == 40 && isHexText(text, "0123456789abcdef");
}

std::optional<std::string> textEntry(const nlohmann::ordered_json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// The zone name in $TZ ("Europe/Berlin", ":Europe/Berlin" or a path into the zone database).
std::string timeZoneFromEnvironment() {
    const char* configured = std::getenv("TZ");
    std::string zone = configured != nullptr ? configured : "";
    // The colon goes first, so that a path written after it is still recognised below.
    if (!zone.empty() && zone.front() == ':') {
        zone.erase(0, 1);
    }
    if (!zone.empty() && zone.front() == '/') {
        constexpr std::string_view kDatabase = "zoneinfo/";
        const auto at = zone.find(kDatabase);
        // "/usr/share/zoneinfo/Asia/Tokyo" becomes "Asia/Tokyo". A path outside a zone database,
        // such as "/etc/localtime", names no zone and ends up as the default.
        zone = at == std::string::npos ? std::string() : zone.substr(at + kDatabase.size());
    }
    return zone.empty() ? kDefaultTimeZone : zone;
}

struct InterfaceListDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

std::optional<std::string> mainInterfaceIpv4Address() {
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0) {
        return std::nullopt;
    }
    const std::unique_ptr<ifaddrs, InterfaceListDeleter> list(raw);
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        // An interface may be listed without an address, so the null check has to come before the
        // family is read. The family check in turn is what allows the cast to sockaddr_in below.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
            return std::string(text);
        }
    }
    return std::nullopt;
}

}  // namespace

Device& Device::current() {
    static Device device;
    return device;
}

Device::Device() : facts_(defaultFacts()) {}

// Fields not set here keep their initial state: no identifiers yet, no SIM, no radio technology, a
// live IPv4 address and an unknown battery level.
Device::Facts Device::defaultFacts() {
    Facts facts;
    facts.model = "iPhone";
    facts.machine = "iPhone7,2";
    facts.systemName = "iOS";
    facts.systemVersion = "10.3";
    facts.timeZone = timeZoneFromEnvironment();
    facts.locale = "zh_CN";
    return facts;
}

void Device::resetForTesting() {
    auto& device = current();
    std::lock_guard lock(device.mutex_);
    // Replacing the whole struct also forgets the cached identifiers, but leaves their file alone.
    // $TZ is read again as well.
    device.facts_ = defaultFacts();
}

// Call with mutex_ held; afterwards both identifiers are set. Holding the lock across the read and
// the write keeps two threads from each making a different pair on first use.
void Device::loadIdentifiersLocked() const {
    if (facts_.vendorIdentifier && facts_.deviceIdentifier) {
        return;
    }
    const auto file = Sandbox::library() / kIdentifiersFile;
    auto record = PropertyList::readFile(file).value_or(nlohmann::ordered_json::object());
    // A missing, unreadable or wrongly shaped record starts over as an empty one. Otherwise the
    // record is edited in place, so its other entries survive the rewrite.
    if (!record.is_object()) {
        record = nlohmann::ordered_json::object();
    }
    bool made = false;
    auto vendor = textEntry(record, kVendorKey);
    // A malformed entry counts as missing. Each identifier is judged alone, so a good one is kept
    // when the other has to be made anew.
    if (!vendor || !isVendorIdentifier(*vendor)) {
        vendor = makeVendorIdentifier();
        record[kVendorKey] = *vendor;
        made = true;
    }
    auto device = textEntry(record, kDeviceKey);
    if (!device || !isDeviceIdentifier(*device)) {
        device = makeDeviceIdentifier();
        record[kDeviceKey] = *device;
        made = true;
    }
    // One write covers both new identifiers, and none happens when the file was already complete.
    // A failed write is only logged: the new values still serve this process through facts_.
    if (made && !PropertyList::writeFile(file, record, PropertyList::kOwnerReadWrite)) {
        spdlog::error("device: could not keep the install identifiers in {}", file.string());
    }
    // A value given through a setter wins over the stored one. If only the vendor identifier was
    // set, asking for the device identifier loads both but fills in just the missing one.
    if (!facts_.vendorIdentifier) {
        facts_.vendorIdentifier = std::move(vendor);
    }
    if (!facts_.deviceIdentifier) {
        facts_.deviceIdentifier = std::move(device);
    }
}

std::string Device::model() const {
    std::lock_guard lock(mutex_);
    return facts_.model;
}

std::string Device::machine() const {
    std::lock_guard lock(mutex_);
    return facts_.machine;
}

std::string Device::systemName() const {
    std::lock_guard lock(mutex_);
    return facts_.systemName;
}

std::string Device::systemVersion() const {
    std::lock_guard lock(mutex_);
    return facts_.systemVersion;
}

std::string Device::timeZone() const {
    std::lock_guard lock(mutex_);
    return facts_.timeZone;
}

std::string Device::locale() const {
    std::lock_guard lock(mutex_);
    return facts_.locale;
}

std::string Device::vendorIdentifier() const {
    std::lock_guard lock(mutex_);
    loadIdentifiersLocked();
    return *facts_.vendorIdentifier;
}

std::string Device::deviceIdentifier() const {
    std::lock_guard lock(mutex_);
    loadIdentifiersLocked();
    return *facts_.deviceIdentifier;
}

SimCarrier Device::carrier() const {
    std::lock_guard lock(mutex_);
    return facts_.carrier;
}

std::optional<std::string> Device::radioAccessTechnology() const {
    std::lock_guard lock(mutex_);
    return facts_.radioAccessTechnology;
}

// The outer optional tells whether an address was fixed, the inner one is the answer itself. Fixed
// to nothing, this returns nothing without looking at the interfaces.
std::optional<std::string> Device::ipv4Address() const {
    {
        std::lock_guard lock(mutex_);
        if (facts_.ipv4Address) {
            return *facts_.ipv4Address;
        }
    }
    // The lock is already released here, so other getters need not wait while the interfaces are
    // listed.
    return mainInterfaceIpv4Address();
}

double Device::batteryLevel() const {
    std::lock_guard lock(mutex_);
    return facts_.batteryLevel;
}

void Device::setModel(std::string model) {
    std::lock_guard lock(mutex_);
    facts_.model = std::move(model);
}

void Device::setMachine(std::string machine) {
    std::lock_guard lock(mutex_);
    facts_.machine = std::move(machine);
}

void Device::setSystemName(std::string name) {
    std::lock_guard lock(mutex_);
    facts_.systemName = std::move(name);
}

void Device::setSystemVersion(std::string version) {
    std::lock_guard lock(mutex_);
    facts_.systemVersion = std::move(version);
}

void Device::setTimeZone(std::string zone) {
    std::lock_guard lock(mutex_);
    facts_.timeZone = std::move(zone);
}

void Device::setLocale(std::string locale) {
    std::lock_guard lock(mutex_);
    facts_.locale = std::move(locale);
}

// Changes the value in memory only: it is neither checked for shape nor written to the sandbox.
void Device::setVendorIdentifier(std::string identifier) {
    std::lock_guard lock(mutex_);
    facts_.vendorIdentifier = std::move(identifier);
}

void Device::setDeviceIdentifier(std::string identifier) {
    std::lock_guard lock(mutex_);
    facts_.deviceIdentifier = std::move(identifier);
}

void Device::setCarrier(SimCarrier carrier) {
    std::lock_guard lock(mutex_);
    facts_.carrier = std::move(carrier);
}

void Device::setRadioAccessTechnology(std::optional<std::string> technology) {
    std::lock_guard lock(mutex_);
    facts_.radioAccessTechnology = std::move(technology);
}

void Device::setIpv4Address(std::optional<std::string> address) {
    std::lock_guard lock(mutex_);
    // Even an empty `address` fills the outer optional, which fixes "no address". Only
    // resetForTesting() brings the live lookup back.
    facts_.ipv4Address = std::move(address);
}

void Device::setBatteryLevel(double level) {
    std::lock_guard lock(mutex_);
    facts_.batteryLevel = level;
}

}  // namespace os
