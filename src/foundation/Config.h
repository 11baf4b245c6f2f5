#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Keying material shared with the servers. Every value is ASCII text used as its bytes.
struct CryptoKeys {
    std::string iv;                  // 8 digits: the IV of every triple-DES operation
    std::string requestKey;          // 24 capitals: one 8-letter word three times
    std::string responseKey;         // 24 lower-case letters
    std::string adsKey;              // 24 lower-case hexadecimal digits
    std::string classSpaceKey;       // 16 letters and digits
    std::string classSpaceKeyTail;   // 8 characters completing the class-space triple-DES key
    std::string signatureSalt;       // 20 letters and digits
    std::string adsSignatureSalt;    // 9 characters
    std::string articleTokenPrefix;  // 10 lower-case letters before the seconds of the article token
    std::string docLibrarySalt;      // 10 printable characters between the site text and the seconds of
                                     // the document library's token
};

// One server as configured: "host[:port]". No port means the role's own port.
struct HostAndPort {
    std::string host;
    std::optional<std::uint16_t> port;

    // "host", "host:8080", "[::1]:8080"; nothing for an empty host or a port outside 1-65535.
    static std::optional<HostAndPort> parse(std::string_view text);
};

// The deployment configuration: keys, salts and server hosts. Read from the bundle's LumescaConfig.json,
// with the JSON file named by the environment variable LUMESCA_CONFIG merged over it (RFC 7386 merge
// patch), so a local run or a test overrides only what it names. Safe to read from any thread.
class Config {
  public:
    static Config& shared();

    CryptoKeys crypto() const;
    // The same keys without a copy: made once for each configuration read or merged, for the code that keys
    // every request.
    std::shared_ptr<const CryptoKeys> cryptoKeys() const;
    // The application's own id in the App Store lookup service.
    std::string appStoreId() const;
    // The app's key at the outside usage-analytics service.
    std::string analyticsAppKey() const;
    // The app's API key at the cloud push service.
    std::string pushApiKey() const;
    // The base address ("http://host:port") of the development web server that relative image paths of
    // the older pages point at.
    std::string developmentWebServer() const;
    // The fixed token that the file host's group list accepts: a UUID in lower-case hexadecimal.
    std::string groupListToken() const;
    // The application's OAuth client id (8 letters and digits) and the address its authorisation redirects
    // to.
    std::string oauthClientId() const;
    std::string oauthRedirectUri() const;
    // The product's download page, the link the app recommends to friends.
    std::string downloadPage() const;
    // The service's public website, named to users of apps that run there only.
    std::string serviceWebsite() const;
    // The "servers" entry of that name, or nothing when it is missing or malformed.
    std::optional<HostAndPort> server(std::string_view name) const;

    // Reads the shipped file and the override anew. Returns false, keeping what could be read, when a file
    // is missing or not a JSON object.
    bool reload();
    // Merges a patch over the current values until the next reload (tests point hosts at loopback ports).
    void merge(const nlohmann::json& patch);

    static std::filesystem::path shippedFile();
    static constexpr const char* kOverrideVariable = "LUMESCA_CONFIG";

  private:
    Config();
    std::shared_ptr<const nlohmann::json> values() const;
    void adopt(nlohmann::json values);

    mutable std::mutex mutex_;  // guards values_ and keys_, which are always taken from the same values
    std::shared_ptr<const nlohmann::json> values_;
    std::shared_ptr<const CryptoKeys> keys_;
};

}  // namespace lumesca
