/*
 * Checks how server addresses are put together from configured host names, a scheme and port fixed
 * for each role, and the stored environment number. The ServerManager tests load a set of hosts
 * through the fixture, write an environment where one is needed, and then read the addresses back.
 * The endpoint tests install their own configuration and ask for roles directly. Throughout, a
 * missing value has two forms that must stay apart: no value for an unknown key or environment,
 * and an empty string for a known server without a usable host.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/ServerEndpoints.h"
#include "foundation/ServerManager.h"
#include "platform/os/UserDefaults.h"
#include "support/SandboxFixture.h"
#include "support/ScopedConfig.h"

namespace lumesca {
namespace {

class ServerManagerTest : public test::SandboxFixture {
  protected:
    // Most hosts come without a port, so the ports expected below are the built-in ones. The
    // alternate sign-on host brings its own, 8443, which must appear in the address. As a member
    // this configuration is in place before the test body and goes before the sandbox does.
    test::ScopedConfig hosts{nlohmann::json{{"servers",
                                             {{"apiServer", "api.test"},
                                              {"legacyInterfaces", "legacy.test"},
                                              {"chatWebSocket", "im.test"},
                                              {"singleSignOn", "sso.test"},
                                              {"singleSignOnAlternate", "sso-b.test:8443"},
                                              {"discussionPictures", "pics.test"},
                                              {"discussionPicturesAlternate", "pics-b.test"}}}}};
};

TEST_F(ServerManagerTest, EnvironmentsShareTheMainServersAndDifferInTheRest) {
    struct Case {
        unsigned environment;
        std::optional<std::string> singleSignOn;
        std::optional<std::string> discussionPictures;
    };
    // Environment 2 shares the sign-on address of 1 but has no picture server, and 3 uses the
    // alternate hosts for both. 0 and 4 are the nearest numbers outside the valid range.
    const Case cases[] = {
        {1, "http://sso.test/ecwap/Tarnwell/sso.do", "http://pics.test:9080"},
        {2, "http://sso.test/ecwap/Tarnwell/sso.do", std::nullopt},
        {3, "http://sso-b.test:8443/ecwap/Tarnwell/sso.do", "http://pics-b.test:9080"},
        {0, std::nullopt, std::nullopt},
        {4, std::nullopt, std::nullopt},
    };
    for (const auto& sample : cases) {
        // The getters take no environment, so it has to be written before they are read.
        ServerManager::Edu_Set_Server(sample.environment);
        EXPECT_EQ(ServerManager::Edu_Get_Server(), sample.environment);
        EXPECT_EQ(ServerManager::Edu_server1(), "http://api.test:8882");
        EXPECT_EQ(ServerManager::Edu_server(), "http://legacy.test:9000");
        EXPECT_EQ(ServerManager::Edu_im_chat_ws_server(), "ws://im.test:8884/im");
        EXPECT_EQ(ServerManager::Edu_app_czbs_redirecturi(), sample.singleSignOn) << sample.environment;
        EXPECT_EQ(ServerManager::Edu_Http_Server(), sample.discussionPictures) << sample.environment;
    }
}

TEST_F(ServerManagerTest, EnvironmentIsZeroUntilWrittenAndSurvivesARestart) {
    EXPECT_EQ(ServerManager::Edu_Get_Server(), 0u);
    ServerManager::Edu_Set_Server(3);
    // This plays the restart: the 3 must still be readable afterwards.
    os::UserDefaults::resetAll();
    EXPECT_EQ(ServerManager::Edu_Get_Server(), 3u);
    // The key and the plain number are the stored form; changing either would lose the choice
    // already saved on a device.
    EXPECT_EQ(os::UserDefaults::standard()->object(ServerManager::kServerTypeKey), nlohmann::json(3));
}

TEST_F(ServerManagerTest, ServerTableKnowsFourKeys) {
    EXPECT_EQ(ServerManager::Edu_SERVER_Type("BJ_SERVER1"), "http://api.test:8882");
    EXPECT_EQ(ServerManager::Edu_SERVER_Type("BJ_SERVER"), "http://legacy.test:9000");
    EXPECT_EQ(ServerManager::Edu_SERVER_Type("IM_CHAT_WS_SERVER"), "ws://im.test:8884/im");
    // No environment is set here, yet this key gives the main sign-on address, while
    // Edu_app_czbs_redirecturi gives nothing for environment 0.
    EXPECT_EQ(ServerManager::Edu_SERVER_Type("APP_CZBS"), "http://sso.test/ecwap/Tarnwell/sso.do");
    EXPECT_EQ(ServerManager::Edu_SERVER_Type("BJ_SERVER2"), std::nullopt);
    EXPECT_EQ(ServerManager::Edu_SERVER_Type(""), std::nullopt);
}

TEST_F(ServerManagerTest, ConfiguredPortReplacesTheSystemPort) {
    // Laid over the fixture's hosts for this test; port 41234 takes the place of the usual 8882.
    test::ScopedConfig loopback(nlohmann::json{{"servers", {{"apiServer", "127.0.0.1:41234"}}}});
    EXPECT_EQ(ServerManager::Edu_server1(), "http://127.0.0.1:41234");
}

// Names need neither hosts nor stored settings, so this test does without the fixture.
TEST(ServerManagerNamesTest, OnlyEnvironmentsOneToThreeHaveNames) {
    EXPECT_EQ(ServerManager::stringForServerType(1), "95测试环境");
    EXPECT_EQ(ServerManager::stringForServerType(2), "32测试环境");
    EXPECT_EQ(ServerManager::stringForServerType(3), "96测试环境");
    EXPECT_EQ(ServerManager::stringForServerType(0), std::nullopt);
    EXPECT_EQ(ServerManager::stringForServerType(4), std::nullopt);
}

TEST(ServerEndpointsTest, EachRoleKeepsItsSchemeAndPort) {
    test::ScopedConfig hosts(nlohmann::json{{"servers",
                                             {{"terminalGateway", "gw.test"},
                                              {"classSpace", "cs.test"},
                                              {"fileHost", "files.test"},
                                              {"statisticsCollector", "stats.test"},
                                              {"onlineChat", "ol.test"},
                                              {"classSpaceMedia", "media.test"},
                                              {"provincialWeb", "web.test"}}}});
    // The configured hosts carry neither scheme nor port, so both come from the role. The online
    // chat address has no port at all.
    const std::pair<ServerRole, const char*> cases[] = {
        {ServerRole::TerminalGateway, "http://gw.test:8080"},
        {ServerRole::ClassSpace, "https://cs.test:8801"},
        {ServerRole::FileHost, "https://files.test:8009"},
        {ServerRole::StatisticsCollector, "https://stats.test:9300"},
        {ServerRole::OnlineChat, "http://ol.test"},
        {ServerRole::ClassSpaceMedia, "http://media.test:8080"},
        {ServerRole::ProvincialWeb, "http://web.test:8080"},
    };
    for (const auto& [role, url] : cases) {
        EXPECT_EQ(serverBaseUrl(role), url);
    }
}

TEST(ServerEndpointsTest, UnconfiguredHostGivesNoAddress) {
    // Two ways to lack a host: an explicit null, and a text that can't be one, with a space in it
    // and a port above 65535.
    test::ScopedConfig missing(
        nlohmann::json{{"servers", {{"apiServer", nullptr}, {"fileHost", "bad host:99999"}}}});
    EXPECT_EQ(serverEndpoint(ServerRole::ApiServer), std::nullopt);
    EXPECT_EQ(serverBaseUrl(ServerRole::FileHost), "");
    // The key is known, so the result is the empty address, unlike the missing value an unknown
    // key gives.
    EXPECT_EQ(ServerManager::Edu_SERVER_Type("BJ_SERVER1"), "");
}

}  // namespace
}  // namespace lumesca
