// The table of commands that set a password holds every change command of the client's table that sends a
// new password, and for each, its owner writes the saved password of the account the command set it for.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "CommandFamilyTable.h"
#include "account/PasswordSettingCommands.h"
#include "account/SavedPasswordDigest.h"
#include "api/CommandRow.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/UserDefaults.h"

namespace lumesca::test {
namespace {

constexpr const char* kPasswordSettingLoggedInAccount = "13800000077";
constexpr const char* kPasswordSettingSavedBefore = "0123456789ABCDEF0123456789ABCDEF";

// The row's command as the client's table names it: its `commandtype`, else its path, which a path command
// may name without its leading "/".
std::string passwordSettingCommandOf(const WireRow& row) {
    const std::string name = row.commandtype.value_or(row.path);
    if (changeCommands().count(name) == 0 && name.starts_with('/') &&
        changeCommands().count(name.substr(1)) != 0) {
        return name.substr(1);
    }
    return name;
}

// A field that carries the password being set: named for a password, and not the old one.
bool passwordSettingFieldNamesANewOne(std::string_view field) {
    std::string lower(field);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool password =
        lower.find("password") != std::string::npos || lower.find("pwd") != std::string::npos;
    return password && !lower.starts_with("old") && !lower.starts_with("original");
}

// The shared table of what each operation sends leaves out the login road's commands; those of them that
// change what the server holds are sent here the same way.
std::vector<WireRow> passwordSettingLoginRoadRows() {
    return {
        gateway("registerNew", Token::Empty,
                {{"tel", "13800000000"}, {"code", "5521"}, {"password", SkolvaEncrypt::Skolvamd5("pw")}},
                [](Outcome& o) {
                    api().registerNewWithTel_code_password_successedBlock_failedBolck(
                        "13800000000", "5521", "pw", o.success(), o.failure());
                }),
        gateway("registerInfo", Token::Empty,
                {{"name", "小明"},
                 {"itemid", "9"},
                 {"password", "PWMD5"},
                 {"type", "3"},
                 {"classid", "31"},
                 {"tel", "13800000000"}},
                [](Outcome& o) {
                    api().registerInfo_ItemId_Password_Type_ClassId_Tel_successedBlock_failedBlock(
                        "小明", "9", "PWMD5", "3", "31", "13800000000", o.success(), o.failure());
                }),
        gateway("registerInfoNew", Token::Empty,
                {{"name", "小明"}, {"itemid", "9"}, {"type", "3"}, {"classid", "31"}, {"tel", "13800000000"}},
                [](Outcome& o) {
                    api().registerInfoNewWithName_itemid_type_classid_tel_successedBlock_failedBolck(
                        "小明", "9", "3", "31", "13800000000", o.success(), o.failure());
                }),
    };
}

std::vector<WireRow> passwordSettingEverySentRow(const LoopbackApiServers& servers) {
    auto rows = everyWireRow(servers);
    for (auto& row : passwordSettingLoginRoadRows()) {
        rows.push_back(std::move(row));
    }
    return rows;
}

std::map<std::string, std::string> passwordSettingSavedDigests() {
    std::map<std::string, std::string> saved;
    for (const auto& row :
         SqliteDataManager::sharedInstance().queryAllUser().value_or(nlohmann::json::array())) {
        saved[row.value("userName", "")] = row.value("passWord", "");
    }
    return saved;
}

class PasswordSettingCommandsTest : public CommandFamiliesTest {
  protected:
    void SetUp() override {
        CommandFamiliesTest::SetUp();
        SqliteDataManager::resetSharedInstance();
        os::UserDefaults::standard()->setObject("account", kPasswordSettingLoggedInAccount);
    }
    void TearDown() override {
        SqliteDataManager::resetSharedInstance();
        CommandFamiliesTest::TearDown();
    }
};

TEST_F(PasswordSettingCommandsTest, EveryChangeThatSendsANewPasswordIsInTheTableAndNothingElse) {
    std::map<std::string, bool> sendsAPassword;
    for (const WireRow& row : passwordSettingEverySentRow(servers)) {
        const std::string command = passwordSettingCommandOf(row);
        if (changeCommands().count(command) == 0) {
            continue;
        }
        sendsAPassword[command] =
            sendsAPassword[command] || std::ranges::any_of(row.own, [](const auto& field) {
                return passwordSettingFieldNamesANewOne(field.first);
            });
    }
    for (const auto& [command, sends] : sendsAPassword) {
        EXPECT_EQ(passwordSettingCommand(command) != nullptr, sends) << command;
    }
    for (const PasswordSettingCommand& setting : passwordSettingCommands()) {
        EXPECT_TRUE(sendsAPassword[std::string(setting.command)])
            << setting.command << " is in the table, and no change command sends it with a new password";
    }
}

// Each command taken writes the password it sent, as a login would send it, for one account: the one it
// names, or the one logged in when it was sent; every other saved account keeps its own.
TEST_F(PasswordSettingCommandsTest, ATakenSettingWritesItsPasswordForTheOneAccountItSetItFor) {
    for (const WireRow& row : passwordSettingEverySentRow(servers)) {
        if (!passwordSettingCommand(passwordSettingCommandOf(row))) {
            continue;
        }
        SCOPED_TRACE(row.operation);
        auto& database = SqliteDataManager::sharedInstance();
        std::string newPassword;
        ASSERT_TRUE(database.insertUserTB_withPassword_withUserId_withUserType(
            kPasswordSettingLoggedInAccount, kPasswordSettingSavedBefore, "1001", "1"));
        for (const auto& [field, value] : row.own) {
            ASSERT_TRUE(database.insertUserTB_withPassword_withUserId_withUserType(
                value, kPasswordSettingSavedBefore, "1001", "1"));
            newPassword = passwordSettingFieldNamesANewOne(field) ? value : newPassword;
        }
        const auto before = passwordSettingSavedDigests();
        check(row);

        std::size_t changed = 0;
        for (const auto& [account, digest] : passwordSettingSavedDigests()) {
            if (digest != before.at(account)) {
                ++changed;
                EXPECT_EQ(digest, digestOfSavedPassword(newPassword)) << account;
            }
        }
        EXPECT_EQ(changed, 1U);
        for (const auto& [account, digest] : before) {
            database.deleteUserWithName(account);
        }
    }
}

}  // namespace
}  // namespace lumesca::test
