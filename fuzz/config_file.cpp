// Any bytes as the configuration file named by LUMESCA_CONFIG, merged over the shipped one: the keys, salts
// and server addresses every command reads. The client must read what it can, and every getter and the
// ciphers that take their keys from it must cope with whatever the file holds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "foundation/Config.h"
#include "foundation/DES3Util.h"
#include "support/FuzzEntry.h"
#include "support/FuzzSandbox.h"
#include "support/QuietLogs.h"

namespace {

// The override file of the run, in a folder of the run's own.
class ConfigFuzzFile {
  public:
    ConfigFuzzFile() : folder_("config") { ::setenv(lumesca::Config::kOverrideVariable, path().c_str(), 1); }

    std::filesystem::path path() const { return folder_.path() / "config.json"; }

  private:
    FuzzFolder folder_;
};

constexpr std::array<std::string_view, 6> kConfigFuzzServers{
    "terminalGateway", "apiServer", "chatWebSocket", "classSpace", "fileHost", "statisticsCollector"};

}  // namespace

LUMESCA_FUZZ_ENTRY(config_file)(const std::uint8_t* data, std::size_t size) {
    quietAppFuzzLogs();
    static const ConfigFuzzFile file;
    std::ofstream(file.path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto& config = lumesca::Config::shared();
    config.reload();
    config.crypto();
    config.appStoreId();
    config.analyticsAppKey();
    config.developmentWebServer();
    config.groupListToken();
    config.oauthClientId();
    config.oauthRedirectUri();
    config.downloadPage();
    config.serviceWebsite();
    for (const std::string_view name : kConfigFuzzServers) {
        if (const auto server = config.server(name); server && (server->host.empty() || server->port == 0)) {
            __builtin_trap();
        }
    }
    lumesca::HostAndPort::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // The ciphers with whatever keys the file gave.
    const std::string sample = "{\"result\":\"1\"}";
    lumesca::DES3Util::decryptTimeError(lumesca::DES3Util::encrypt(sample));
    lumesca::DES3Util::decryptWithAds(lumesca::DES3Util::encryptWithAds(sample));
    lumesca::DES3Util::encryptForClassSpace(sample);
    return 0;
}
