/*
 * Maps the stored environment number and a few fixed keys to server addresses. The number lives in
 * the user defaults and is read again on each call, so a change takes effect at the next request
 * for an address. Addresses come from the server endpoints, where a missing host shows as an empty
 * text, and the methods that depend on the environment turn that into nothing.
 */
#include "foundation/ServerManager.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "foundation/ServerEndpoints.h"
#include "platform/os/UserDefaults.h"

namespace lumesca {
namespace {

constexpr std::string_view kSingleSignOnPath = "/ecwap/Tarnwell/sso.do";

std::string singleSignOnAddress(ServerRole role) {
    const std::string base = serverBaseUrl(role);
    // An empty base stays empty, because the path alone would look like a usable address to the
    // emptiness checks of the callers.
    return base.empty() ? base : base + std::string(kSingleSignOnPath);
}

std::optional<std::string> nonEmpty(std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

// Stores the number unchecked; one outside 1 to 3 later selects no name and no address that
// depends on the environment.
void ServerManager::Edu_Set_Server(unsigned environment) {
    os::UserDefaults::standard()->setObject(kServerTypeKey, environment);
}

unsigned ServerManager::Edu_Get_Server() {
    const std::int64_t stored = os::UserDefaults::standard()->integerForKey(kServerTypeKey);
    // A value no environment could have (negative, too large) selects none.
    if (stored < 0 || stored > std::numeric_limits<unsigned>::max()) {
        return 0;
    }
    return static_cast<unsigned>(stored);
}

std::optional<std::string> ServerManager::stringForServerType(unsigned environment) {
    switch (environment) {
        case 1:
            return "95测试环境";
        case 2:
            return "32测试环境";
        case 3:
            return "96测试环境";
        default:
            return std::nullopt;
    }
}

// Does not look at the environment. Nothing means an unknown key, whereas a known key whose server
// has no host gives an empty text, so callers have to tell the two apart.
std::optional<std::string> ServerManager::Edu_SERVER_Type(std::string_view key) {
    if (key == "BJ_SERVER1") {
        return serverBaseUrl(ServerRole::ApiServer);
    }
    if (key == "BJ_SERVER") {
        return serverBaseUrl(ServerRole::LegacyInterfaces);
    }
    if (key == "IM_CHAT_WS_SERVER") {
        const std::string base = serverBaseUrl(ServerRole::ChatWebSocket);
        return base.empty() ? base : base + "/im";
    }
    if (key == "APP_CZBS") {
        return singleSignOnAddress(ServerRole::SingleSignOn);
    }
    return std::nullopt;
}

// Folds both cases into the empty text, as do the two getters below.
std::string ServerManager::Edu_server1() {
    return Edu_SERVER_Type("BJ_SERVER1").value_or(std::string());
}

std::string ServerManager::Edu_server() {
    return Edu_SERVER_Type("BJ_SERVER").value_or(std::string());
}

std::string ServerManager::Edu_im_chat_ws_server() {
    return Edu_SERVER_Type("IM_CHAT_WS_SERVER").value_or(std::string());
}

std::optional<std::string> ServerManager::Edu_app_czbs_redirecturi() {
    switch (Edu_Get_Server()) {
        case 1:
        case 2:
            return nonEmpty(singleSignOnAddress(ServerRole::SingleSignOn));
        case 3:
            return nonEmpty(singleSignOnAddress(ServerRole::SingleSignOnAlternate));
        default:
            return std::nullopt;
    }
}

// Environment 2 has no picture server and falls to the default case, unlike the sign-on address
// above, which it shares with environment 1.
std::optional<std::string> ServerManager::Edu_Http_Server() {
    switch (Edu_Get_Server()) {
        case 1:
            return nonEmpty(serverBaseUrl(ServerRole::DiscussionPictures));
        case 3:
            return nonEmpty(serverBaseUrl(ServerRole::DiscussionPicturesAlternate));
        default:
            return std::nullopt;
    }
}

}  // namespace lumesca
