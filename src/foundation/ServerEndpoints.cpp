/*
 * Turns a server role into an address. A constant table gives each role its configuration key,
 * scheme and default port, and the configuration adds the host and may replace the port. The
 * endpoint is looked up on each call, and the base URL is then built from it.
 */
#include "foundation/ServerEndpoints.h"

#include <array>

#include <fmt/format.h>

#include "foundation/Config.h"
#include "foundation/Log.h"

namespace lumesca {
namespace {

struct RoleFacts {
    ServerRole role;
    std::string_view key;
    std::string_view scheme;
    std::uint16_t port;
};

// The views point to string literals, so the keys and schemes handed out below stay valid for the
// whole run.
constexpr std::array kRoles{
    RoleFacts{ServerRole::TerminalGateway, "terminalGateway", "http", 8080},
    RoleFacts{ServerRole::ApiServer, "apiServer", "http", 8882},
    RoleFacts{ServerRole::LegacyInterfaces, "legacyInterfaces", "http", 9000},
    RoleFacts{ServerRole::ChatWebSocket, "chatWebSocket", "ws", 8884},
    RoleFacts{ServerRole::SingleSignOn, "singleSignOn", "http", 80},
    RoleFacts{ServerRole::SingleSignOnAlternate, "singleSignOnAlternate", "http", 80},
    RoleFacts{ServerRole::DiscussionPictures, "discussionPictures", "http", 9080},
    RoleFacts{ServerRole::DiscussionPicturesAlternate, "discussionPicturesAlternate", "http", 9080},
    RoleFacts{ServerRole::ClassSpace, "classSpace", "https", 8801},
    RoleFacts{ServerRole::FileHost, "fileHost", "https", 8009},
    RoleFacts{ServerRole::OnlineChat, "onlineChat", "http", 80},
    RoleFacts{ServerRole::StatisticsCollector, "statisticsCollector", "https", 9300},
    RoleFacts{ServerRole::AppStoreLookup, "appStoreLookup", "https", 443},
    RoleFacts{ServerRole::ProvincialWeb, "provincialWeb", "http", 8080},
    RoleFacts{ServerRole::ClassSpaceMedia, "classSpaceMedia", "http", 8080},
    RoleFacts{ServerRole::WebPages, "webPages", "http", 4887},
    RoleFacts{ServerRole::ChatHttp, "chatHttp", "http", 80},
    RoleFacts{ServerRole::ChatBroker, "chatBroker", "tcp", 8443},
};

// Searches by role, so the order of the rows is free except for the first. A role without a row
// gets the first row's facts, those of the terminal gateway, with no error, so a new role needs
// its own row here.
const RoleFacts& factsOf(ServerRole role) {
    for (const auto& facts : kRoles) {
        if (facts.role == role) {
            return facts;
        }
    }
    return kRoles.front();
}

// Every scheme other than https and wss counts as 80, ws and tcp included.
std::uint16_t standardPort(std::string_view scheme) {
    return scheme == "https" || scheme == "wss" ? 443 : 80;
}

}  // namespace

std::string ServerEndpoint::baseUrl() const {
    if (port == standardPort(scheme)) {
        return fmt::format("{}://{}", scheme, host);
    }
    return fmt::format("{}://{}:{}", scheme, host, port);
}

std::string_view configKey(ServerRole role) {
    return factsOf(role).key;
}

std::string_view schemeOf(ServerRole role) {
    return factsOf(role).scheme;
}

std::uint16_t defaultPort(ServerRole role) {
    return factsOf(role).port;
}

std::optional<ServerEndpoint> serverEndpoint(ServerRole role) {
    const RoleFacts& facts = factsOf(role);
    const auto configured = Config::shared().server(facts.key);
    if (!configured) {
        return std::nullopt;
    }
    // A configured port wins over the table's. ApiServer with no port in its entry gets 8882, and
    // with 9001 there it gets 9001.
    return ServerEndpoint{std::string(facts.scheme), configured->host, configured->port.value_or(facts.port)};
}

std::string serverBaseUrl(ServerRole role) {
    const auto endpoint = serverEndpoint(role);
    if (!endpoint) {
        LOG_ERROR("no host configured for the server \"{}\"", configKey(role));
        return {};
    }
    return endpoint->baseUrl();
}

}  // namespace lumesca
