#include "foundation/ServerManager.h"

#include <atomic>

#include "foundation/ServerEndpoints.h"

namespace lumesca {
namespace {

constexpr std::string_view kSingleSignOnPath = "/ecwap/Tarnwell/sso.do";

// Until the platform's user defaults arrive, the environment number lives here.
std::atomic<unsigned>& environmentSlot() {
    static std::atomic<unsigned> slot{0};
    return slot;
}

unsigned storedEnvironment() {
    return environmentSlot().load();
}

void storeEnvironment(unsigned environment) {
    environmentSlot().store(environment);
}

std::string singleSignOnAddress(ServerRole role) {
    const std::string base = serverBaseUrl(role);
    return base.empty() ? base : base + std::string(kSingleSignOnPath);
}

std::optional<std::string> nonEmpty(std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

void ServerManager::Edu_Set_Server(unsigned environment) {
    storeEnvironment(environment);
}

unsigned ServerManager::Edu_Get_Server() {
    return storedEnvironment();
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
