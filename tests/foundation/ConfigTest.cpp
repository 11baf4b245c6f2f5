/*
 * Checks how host texts are parsed, what the shipped configuration holds, and how overrides are
 * laid over it. Configuration is one shared object for the whole process, so a test that changes
 * it has to put it back. There are two ways to change it here: a file named by an environment
 * variable and picked up by reload, and a ScopedConfig that merges values until it leaves scope.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/Config.h"
#include "support/ScopedConfig.h"

namespace lumesca {
namespace {

TEST(HostAndPortTest, ParsesHostWithOptionalPort) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        std::optional<std::uint16_t> port;
    };
    // A port is optional, but once a colon announces one it must be a whole decimal number from 1
    // to 65535. Brackets keep the colons of an IPv6 address apart from the port separator, and
    // they stay in the parsed host. Schemes and paths are refused, so a full URL cannot pass for a
    // host.
    const Case cases[] = {
        {"gateway.example", true, "gateway.example", std::nullopt},
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"[::1]:9000", true, "[::1]", 9000},
        {"[::1]", true, "[::1]", std::nullopt},
        {"host:65535", true, "host", 65535},
        {"", false, "", std::nullopt},
        {":8080", false, "", std::nullopt},
        {"host:", false, "", std::nullopt},
        {"host:0", false, "", std::nullopt},
        {"host:65536", false, "", std::nullopt},
        {"host:80x", false, "", std::nullopt},
        {"http://host", false, "", std::nullopt},
        {"host/path", false, "", std::nullopt},
        {"[::1", false, "", std::nullopt},
    };
    for (const auto& sample : cases) {
        const auto parsed = HostAndPort::parse(sample.text);
        // The has_value check comes first because the fields of a rejected text cannot be read.
        ASSERT_EQ(parsed.has_value(), sample.valid) << sample.text;
        if (parsed) {
            EXPECT_EQ(parsed->host, sample.host);
            EXPECT_EQ(parsed->port, sample.port);
        }
    }
}

TEST(ConfigTest, ShippedKeysHaveTheirAgreedForms) {
    ASSERT_TRUE(Config::shared().reload());
    const CryptoKeys keys = Config::shared().crypto();
    EXPECT_TRUE(std::regex_match(keys.iv, std::regex("[0-9]{8}"))) << keys.iv;
    // The back references demand the same eight capitals three times over, 24 characters in total.
    EXPECT_TRUE(std::regex_match(keys.requestKey, std::regex("([A-Z]{8})\\1\\1"))) << keys.requestKey;
    EXPECT_TRUE(std::regex_match(keys.responseKey, std::regex("[a-z]{24}")));
    EXPECT_TRUE(std::regex_match(keys.adsKey, std::regex("[0-9a-f]{24}")));
    EXPECT_TRUE(std::regex_match(keys.classSpaceKey, std::regex("[A-Za-z0-9]{16}")));
    // The 16 characters above and these 8 add up to 24, the length of a triple DES key.
    EXPECT_EQ(keys.classSpaceKeyTail.size(), 8u);
    EXPECT_TRUE(std::regex_match(keys.signatureSalt, std::regex("[A-Za-z0-9]{20}")));
    EXPECT_EQ(keys.adsSignatureSalt.size(), 9u);
}

TEST(ConfigTest, ShippedHostsAreUnderTheReservedExampleDomain) {
    ASSERT_TRUE(Config::shared().reload());
    // A default run must never send traffic to a real or private-network host.
    const std::regex exampleHost("([a-z0-9-]+\\.)+example");
    const std::string webServer = Config::shared().developmentWebServer();
    std::smatch parts;
    // This setting is a URL rather than a host and port, so the host is cut out by the first group
    // before it is compared.
    ASSERT_TRUE(std::regex_match(webServer, parts, std::regex("https?://([^:/]+)(:[0-9]+)?/?"))) << webServer;
    EXPECT_TRUE(std::regex_match(parts[1].str(), exampleHost)) << webServer;
    // A server added to the configuration is not covered until its name is added to this list.
    for (const char* name :
         {"terminalGateway", "apiServer", "legacyInterfaces", "chatWebSocket", "singleSignOn",
          "singleSignOnAlternate", "discussionPictures", "discussionPicturesAlternate", "classSpace",
          "fileHost", "onlineChat", "statisticsCollector", "appStoreLookup", "classSpaceMedia", "provincialWeb",
          "webPages"}) {
        const auto server = Config::shared().server(name);
        ASSERT_TRUE(server) << name;
        EXPECT_TRUE(std::regex_match(server->host, exampleHost)) << name << ": " << server->host;
    }
}

// Gives each test a private override file and afterwards returns the shared configuration to its
// shipped state.
class ConfigOverrideTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The variable has to be cleared before the reload, or the reload would read the override
        // again and leak it into later tests.
        unsetenv(Config::kOverrideVariable);
        Config::shared().reload();
        std::filesystem::remove_all(directory_);
    }

    std::filesystem::path writeOverride(const std::string& contents) {
        std::filesystem::create_directories(directory_);
        const auto path = directory_ / "override.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path) << contents;
        return path;
    }

    // The process id keeps test processes running at the same time out of each other's directory.
    const std::filesystem::path directory_ =
        std::filesystem::temp_directory_path() / ("lumesca-config-test-" + std::to_string(getpid()));
};

TEST_F(ConfigOverrideTest, OverrideFileReplacesOnlyWhatItNames) {
    const std::string shippedIv = Config::shared().crypto().iv;
    const auto path = writeOverride(R"({"servers": {"apiServer": "127.0.0.1:18882"}})");
    setenv(Config::kOverrideVariable, path.c_str(), 1);
    ASSERT_TRUE(Config::shared().reload());

    const auto api = Config::shared().server("apiServer");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->host, "127.0.0.1");
    EXPECT_EQ(api->port, 18882);
    // A server the override does not mention must survive, which shows that the servers object is
    // merged and not replaced whole.
    EXPECT_TRUE(Config::shared().server("terminalGateway"));
    EXPECT_EQ(Config::shared().crypto().iv, shippedIv);
}

TEST_F(ConfigOverrideTest, UnreadableOverrideKeepsTheShippedValues) {
    // Nothing has created the directory yet, so the path is certain to be missing.
    setenv(Config::kOverrideVariable, (directory_ / "missing.json").c_str(), 1);
    EXPECT_FALSE(Config::shared().reload());
    EXPECT_FALSE(Config::shared().crypto().requestKey.empty());

    // setenv copies its value, so the path may be a temporary.
    setenv(Config::kOverrideVariable, writeOverride("[not json").c_str(), 1);
    EXPECT_FALSE(Config::shared().reload());
    EXPECT_FALSE(Config::shared().crypto().requestKey.empty());
}

TEST(ScopedConfigTest, MergesForOneScope) {
    const auto shipped = Config::shared().server("fileHost");
    {
        // A null value removes an entry instead of setting it: classSpace has no server inside
        // this scope and is back after it.
        test::ScopedConfig loopback(
            nlohmann::json{{"servers", {{"fileHost", "127.0.0.1:40001"}, {"classSpace", nullptr}}}});
        EXPECT_EQ(Config::shared().server("fileHost")->port, 40001);
        EXPECT_FALSE(Config::shared().server("classSpace"));
    }
    EXPECT_EQ(Config::shared().server("fileHost")->host, shipped->host);
    EXPECT_TRUE(Config::shared().server("classSpace"));
}

}  // namespace
}  // namespace lumesca
