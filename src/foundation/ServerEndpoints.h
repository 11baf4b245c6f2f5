#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumesca {

// The servers the client talks to. Scheme and port are the system's own; the host, and a port that
// differs from the system's, come from the configuration's "servers" entry named by configKey.
enum class ServerRole {
    TerminalGateway,              // http 8080
    ApiServer,                    // http 8882
    LegacyInterfaces,             // http 9000
    ChatWebSocket,                // ws 8884
    SingleSignOn,                 // http
    SingleSignOnAlternate,        // http, server environment 3
    DiscussionPictures,           // http 9080
    DiscussionPicturesAlternate,  // http 9080, server environment 3
    ClassSpace,                   // https 8801
    FileHost,                     // https 8009
    OnlineChat,                   // http
    StatisticsCollector,          // https 9300
    AppStoreLookup,               // https 443, the store's public lookup service
    ProvincialWeb,                // http 8080, the carrier's provincial web host (class-network pages)
    ClassSpaceMedia,              // http 8080, the class space's photos under "/quinta/"
    WebPages,                     // http 4887, the service's own web pages (the plan explanation popup)
    ChatHttp,                     // http 80, the chat service's account, clock and upload calls
    ChatBroker,                   // tcp 8443, the chat broker (MQTT, protocol name "IMQ")
};

struct ServerEndpoint {
    std::string scheme;
    std::string host;
    std::uint16_t port = 0;

    // "scheme://host:port", without the port when it is the scheme's standard one.
    std::string baseUrl() const;
};

std::string_view configKey(ServerRole role);
std::string_view schemeOf(ServerRole role);
std::uint16_t defaultPort(ServerRole role);

// Nothing when the configuration names no usable host for the role.
std::optional<ServerEndpoint> serverEndpoint(ServerRole role);
// The endpoint's base URL, or the empty text (and an error line) when the role has no host configured.
std::string serverBaseUrl(ServerRole role);

}  // namespace lumesca
