/*
 * Builds absolute URLs by putting a fixed or given path after a server's base URL, which is looked
 * up on every call and not kept here. `joined` sets the slash between a base and a given path; the
 * fixed paths carry their own leading slash. `resolve` sorts a free-form address into one of three
 * forms.
 */
#include "api/ApiEndpoints.h"

#include "foundation/ServerEndpoints.h"
#include "foundation/ServerManager.h"

namespace lumesca::ApiEndpoints {
namespace {

constexpr std::string_view kTerminalPath = "/Tarnwell/api/terminal";

// Drops at most one leading slash from the path before adding its own, so "a/b" and "/a/b" both
// give "<base>/a/b". The base is taken as it is, so one ending in a slash would give two.
std::string joined(std::string base, std::string_view path) {
    if (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    base += '/';
    base += path;
    return base;
}

}  // namespace

std::string terminalGateway() {
    return serverBaseUrl(ServerRole::TerminalGateway) + std::string(kTerminalPath);
}

std::string terminalGatewayFolder() {
    return terminalGateway() + "/";
}

std::string terminalClientPath(std::string_view command) {
    return serverBaseUrl(ServerRole::TerminalGateway) + "/Tarnwell/api/terminalClient/" +
           std::string(command);
}

std::string gatewayHost(std::string_view path) {
    return joined(serverBaseUrl(ServerRole::TerminalGateway), path);
}

std::string articles() {
    return serverBaseUrl(ServerRole::TerminalGateway) + "/Tarnwell/api/client/articles";
}

std::string classSpace() {
    return serverBaseUrl(ServerRole::ClassSpace) + "/classSpace/module/terminalTYPT/terminalTYPT";
}

std::string fileHostUpload() {
    return serverBaseUrl(ServerRole::FileHost) + "/attachment/upload";
}

std::string apiServer(std::string_view path) {
    return joined(ServerManager::Edu_server1(), path);
}

std::string legacyInterfaces(std::string_view path) {
    return joined(ServerManager::Edu_server(), path);
}

std::string onlineHost(std::string_view path) {
    return joined(serverBaseUrl(ServerRole::OnlineChat), path);
}

std::string fileHost(std::string_view path) {
    return joined(serverBaseUrl(ServerRole::FileHost), path);
}

std::string appStoreLookup(std::string_view storeId) {
    return serverBaseUrl(ServerRole::AppStoreLookup) + "/lookup?id=" + std::string(storeId);
}

// Tested from the most complete form down: "/x" becomes "<gateway>/x", "x" becomes
// "<gateway>/Tarnwell/api/terminal/x", and the empty text gives the folder itself.
std::string resolve(std::string_view urlText) {
    if (urlText.find("://") != std::string_view::npos) {
        return std::string(urlText);
    }
    if (urlText.starts_with('/')) {
        return serverBaseUrl(ServerRole::TerminalGateway) + std::string(urlText);
    }
    return terminalGatewayFolder() + std::string(urlText);
}

}  // namespace lumesca::ApiEndpoints
