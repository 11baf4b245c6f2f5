#include "vtrexpress/VTREConfiguration.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace vtre {
namespace {

bool isPort(std::string_view text) {
    return !text.empty() && text.size() <= 5 &&
           std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "host[:port]" with the collector's port when none is given. A text that does not end in a port is all
// host, so an unbracketed IPv6 address is not split at its colons.
std::string hostAndPort(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon != std::string_view::npos && isPort(text.substr(colon + 1))) {
        const std::string_view host = text.substr(0, colon);
        const bool bracketed = host.starts_with('[') && host.ends_with(']');
        if (bracketed || host.find(':') == std::string_view::npos) {
            return std::string(text);
        }
    }
    return std::string(text) + ":" + std::to_string(VTREConfiguration::kDefaultCollectorPort);
}

}  // namespace

std::string VTREConfiguration::collectorBaseAddress() const {
    std::string_view host = kDefaultCollectorHost;
    if (const char* overridden = std::getenv(kCollectorHostVariable);
        overridden != nullptr && *overridden != 0) {
        host = overridden;
    } else if (!collectorHost.empty()) {
        host = collectorHost;
    }
    return "https://" + hostAndPort(host);
}

}  // namespace vtre
