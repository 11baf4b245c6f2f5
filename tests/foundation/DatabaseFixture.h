#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "DeviceZoneFixture.h"
#include "Sqlite3Tool.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/Sandbox.h"

namespace lumesca::test {

// A fresh sandbox, the manual clock in China's time zone, and the database closed before and after each
// test, so every test opens its own file. Tests log users in and out by writing the current-user record,
// as the login does.
class DatabaseFixture : public DeviceZoneFixture {
  protected:
    void SetUp() override {
        DeviceZoneFixture::SetUp();
        SqliteDataManager::resetSharedInstance();
    }

    void TearDown() override {
        SqliteDataManager::resetSharedInstance();
        DeviceZoneFixture::TearDown();
    }

    static constexpr const char* kTeacher = "1";
    static constexpr const char* kParent = "3";

    static void logIn(std::string_view userId, std::string_view userType = kTeacher) {
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", std::string(userId)},
                                                           {"userType", std::string(userType)},
                                                           {"avatar", "http://a.test/me.png"}}));
    }

    static void logOut() { ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(nlohmann::json::object())); }

    static SqliteDataManager& database() { return SqliteDataManager::sharedInstance(); }

    // The file of the shipped description's version and name.
    static std::filesystem::path databaseFile() { return os::Sandbox::documents() / "v1lumesca.db"; }

    // The rows the sqlite3 command line prints for the statements; fails the test when it cannot run.
    static std::string sqlite3(std::string_view sql) {
        SqliteDataManager::sharedInstance();
        const auto output = runSqlite3(databaseFile(), sql);
        EXPECT_TRUE(output) << "sqlite3 could not run: " << sql;
        return output.value_or(std::string());
    }
};

}  // namespace lumesca::test
