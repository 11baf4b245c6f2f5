#pragma once

#include <string>

namespace vtre {

// What the app tells the SDK at start. The collector always speaks HTTPS on the path the SDK knows; only
// its host and port are the build's to choose.
struct VTREConfiguration {
    static constexpr const char* kDefaultCollectorHost = "stats.lumesca.example";
    static constexpr int kDefaultCollectorPort = 9300;
    // Overrides every configured host ("host[:port]"), for local runs and tests against loopback servers.
    static constexpr const char* kCollectorHostVariable = "LUMESCA_STATISTICS_HOST";

    // The collector as "host[:port]" (an IPv6 address in brackets); empty for the SDK's own host.
    std::string collectorHost;

    // "https://host:port" of the collector: $LUMESCA_STATISTICS_HOST when it is set and not empty, else
    // collectorHost, else the SDK's own host; port 9300 unless one is given.
    std::string collectorBaseAddress() const;
};

}  // namespace vtre
