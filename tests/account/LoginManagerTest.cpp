/*
 * Runs logins against the loopback gateway and checks what was sent, what the completion was told
 * and what the stores hold afterwards. A test builds a manager from a verify reply, starts a login
 * and runs the main loop until the completion has been called. It then reads back the defaults,
 * the auto-login record, the saved users and the groups. Class status, the badge poll and
 * statistics events can arrive after the completion, so tests wait for them separately. The
 * carrier check at the end needs neither server nor login.
 */
#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "account/AutoLoginModel.h"
#include "account/LoginManager.h"
#include "api/SessionExpiry.h"
#include "foundation/DES3Util.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/Device.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "screens/MainDataModel.h"
#include "support/StatisticsCollector.h"
#include "vtrexpress/VTRExpressService.h"

namespace lumesca::test {
namespace {

// What the completion reported. The call count lets a test tell a login that has not ended from
// one that failed, and notice a second completion.
struct LoginResult {
    int calls = 0;
    bool success = false;
    std::string message;
};

class LoginManagerTest : public LoginFixture {
  protected:
    // Parsing has side effects as well as a result: the city id of the reply goes to the defaults,
    // where "0" becomes "11". The role "1" is what the login later sends as its user type.
    std::shared_ptr<LoginManager> verifiedTeacher() {
        return LoginManager::parsingWithDictionary({{"result", "1"},
                                                    {"teacher_statu", "1"},
                                                    {"parent_statu", "6"},
                                                    {"user_role", "1"},
                                                    {"cityid", "0"}});
    }

    // Blocks until the first completion, because the callback writes into a local of this
    // function. A test that must look at the state before the completion, or move the clock to get
    // one, starts the login itself.
    LoginResult logIn(const std::shared_ptr<LoginManager>& manager, const std::string& password,
                      const std::string& type = LoginManager::kPasswordLogin) {
        LoginResult result;
        manager->startLoginWithAccount_password_login_type_loginCompletion(
            "13800000001", password, type, [&result](bool success, const std::string& message) {
                ++result.calls;
                result.success = success;
                result.message = message;
            });
        // An EXPECT, since a fatal assertion can't be used in a function that returns a value.
        // After a timeout the caller gets zero calls and no success.
        EXPECT_TRUE(waitUntil([&] { return result.calls > 0; }));
        return result;
    }

    // Tests compare the result with an empty string where nothing should have been stored.
    static std::string defaultsText(const std::string& key) { return GlobalData::getDisk(key); }
};

TEST_F(LoginManagerTest, PasswordLoginStoresTheSessionAndOnlyTheDigest) {
    const std::string digest = SkolvaEncrypt::Skolvamd5("secret-pw1");
    const LoginResult result = logIn(verifiedTeacher(), "secret-pw1");
    ASSERT_TRUE(result.success) << result.message;

    // The request must carry the digest, not the typed password, along with the role from the
    // verify reply.
    const auto sent = gateway.lastCall("loginNew");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("password"), digest);
    EXPECT_EQ(sent->field("user_type"), "1");

    EXPECT_EQ(defaultsText("account"), "13800000001");
    EXPECT_EQ(defaultsText("password"), digest);
    EXPECT_EQ(defaultsText("cityid"), "11");
    EXPECT_EQ(defaultsText(KEY_REMOTEID), "5001");
    EXPECT_EQ(defaultsText(KEY_CURRENT_CHILERENID), "77");
    EXPECT_EQ(defaultsText(KEY_ISOPEN_LATTICE), "1");
    EXPECT_EQ(defaultsText("usertoken"), "tok-5001");
    EXPECT_EQ(LoginUserUtil::userId(), "5001");

    // The digest is kept in three places: the defaults, the auto-login record and the saved users
    // table. Each is checked, because later logins can start from a saved value.
    const auto autoLogin = LoginUserUtil::getDicFromCurrentSavedUserPlist();
    ASSERT_TRUE(autoLogin);
    EXPECT_EQ(autoLogin->value("passWord", ""), digest);
    EXPECT_EQ(autoLogin->value("userType", ""), "1");

    const auto saved = SqliteDataManager::sharedInstance().queryAllUser();
    ASSERT_TRUE(saved && saved->size() == 1);
    EXPECT_EQ((*saved)[0].value("passWord", ""), digest);

    const auto groups = sqliteADO::queryAllGroupFromDB();
    ASSERT_EQ(groups.size(), 1u);
    // The stored id differs from the one in the reply: class 31 is saved as "103431". Code that
    // compares groups with server replies has to allow for that.
    EXPECT_EQ(groups[0]->m_strGroupId, "103431");

    // Checked once the stores are written, so a plain password left in any sandbox file would show
    // up.
    EXPECT_FALSE(sandboxContains("secret-pw1"));
    // The hidden groups come from the separate class status reply, which may arrive after the
    // completion, hence a wait and not a direct check.
    EXPECT_TRUE(waitUntil(
        [] { return MainDataModel::sharedInstance().arrHideGroup() == nlohmann::json::array({"31"}); }));
}

TEST_F(LoginManagerTest, AReplyWithoutAUserIdKeepsNoNullIdInTheStores) {
    // Both passes share one sandbox. The second must again find a single child row, so storing the
    // same child twice may not add a duplicate.
    for (const bool nullId : {true, false}) {
        SCOPED_TRACE(nullId ? "null" : "missing");
        gateway.onCommand("loginNew", [nullId](const ServerCall&) {
            auto reply = loginReply("5001", nlohmann::json::array({{{"id", "77"}, {"name", "小明"}}}));
            if (nullId) {
                // A JSON null is a present key with no text, unlike the erased key below. Both
                // must end as an empty id, not as the word "null".
                reply["data"]["userId"] = nullptr;
            } else {
                reply["data"].erase("userId");
            }
            return ServerReply::encrypted(reply);
        });
        ASSERT_TRUE(logIn(verifiedTeacher(), "secret-pw1").success);
        EXPECT_EQ(defaultsText(KEY_REMOTEID), "");
        // With no user id the child is filed under an empty parent id, and it still becomes the
        // current child.
        const auto children = SqliteDataManager::sharedInstance().queryUserChildrenInfo("");
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(children.front()->parentId, "");
        EXPECT_EQ(defaultsText(KEY_CURRENT_CHILERENID), "77");
    }
}

TEST_F(LoginManagerTest, ASavedDigestIsSentAsItIsAndAPasswordSavedAsTypedIsHashed) {
    const std::string digest = SkolvaEncrypt::Skolvamd5("secret-pw1");
    // The value handed to the manager as a saved password, and the digest expected in the request
    // and in the stores.
    struct Case {
        std::string saved;
        std::string sent;
    };
    const Case cases[] = {
        {digest, digest},
        // An earlier build saved the password as typed.
        {"secret-pw1", digest},
        // Only the upper-case digest is one; anything else was typed.
        {"0123456789abcdef0123456789abcdef", SkolvaEncrypt::Skolvamd5("0123456789abcdef0123456789abcdef")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.saved);
        auto manager = verifiedTeacher();
        // The flag alone doesn't decide: a value marked as a digest is still hashed when it lacks
        // the digest's form. The third case has 32 hex digits but in lower case, so it is hashed
        // like typed text.
        manager->setPasswordIsDigest(true);
        ASSERT_TRUE(logIn(manager, test.saved).success);
        EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), test.sent);
        EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->value("passWord", ""), test.sent);
        // The latest login is the last row, so the back of the list belongs to this case.
        EXPECT_EQ(SqliteDataManager::sharedInstance().queryAllUser()->back().value("passWord", ""),
                  test.sent);
    }
    EXPECT_FALSE(sandboxContains("secret-pw1"));
}

TEST_F(LoginManagerTest, TheAutoLoginModelIsTheLastPasswordLoginUntilLogoutTurnsItOff) {
    EXPECT_FALSE(AutoLoginModel::obtain()) << "no login saved yet";
    ASSERT_TRUE(logIn(verifiedTeacher(), "secret-pw1").success);
    const auto saved = AutoLoginModel::obtain();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->userName, "13800000001");
    EXPECT_EQ(saved->passWord, SkolvaEncrypt::Skolvamd5("secret-pw1"));
    EXPECT_EQ(saved->autoLogin, "1");
    EXPECT_EQ(saved->isLogined, "1");
    EXPECT_EQ(saved->userType, "1");
    EXPECT_EQ(saved->isSkolva, "0");

    // Logging out must be enough to stop the next automatic login, even though the same record
    // gave a model a moment ago.
    LoginUserUtil::setLoginerDicWhenLogout();
    EXPECT_FALSE(AutoLoginModel::obtain());
}

// The flag is compared as exact text, so "true" and " 1" count as off, just like "0", an empty
// string or a missing key.
TEST_F(LoginManagerTest, OnlyTheFlagTextOneGivesAnAutoLoginModel) {
    const struct {
        nlohmann::json flag;
        bool obtained;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"true", false}, {" 1", false}, {nullptr, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.flag.dump());
        nlohmann::json record = {{"userName", "13800000001"}, {"passWord", "D1G"}, {"userType", "3"}};
        // A null in the table means that the key is left out of the record, not that a null is
        // saved.
        if (!each.flag.is_null()) {
            record["autoLogin"] = each.flag;
        }
        // The cases save over one another. As "0" follows "1", this also shows that a new record
        // replaces the earlier flag.
        ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist(record));
        const auto saved = AutoLoginModel::obtain();
        EXPECT_EQ(saved.has_value(), each.obtained);
        if (saved) {
            EXPECT_EQ(saved->userType, "3");
            EXPECT_EQ(saved->isSkolva, "") << "a key the record lacks stays empty";
        }
    }
}

TEST_F(LoginManagerTest, SmsCodeLoginSendsTheEncryptedCodeAndStoresNoCode) {
    // A password login comes first, so that there is an auto-login record and a stored digest for
    // the code login to leave alone or clear.
    ASSERT_TRUE(logIn(verifiedTeacher(), "secret-pw1").success);
    const auto firstRecord = LoginUserUtil::getDicFromCurrentSavedUserPlist();

    const LoginResult result = logIn(verifiedTeacher(), "864213", LoginManager::kSmsCodeLogin);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), DES3Util::encrypt("864213"));
    // A code can't be replayed later, so the record of the earlier password login must remain
    // exactly as it was.
    EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist(), firstRecord);
    EXPECT_EQ(defaultsText("password"), "");
    // The fallback "x" tells a missing key from a stored empty string; only the latter passes. The
    // digest from the first login must be gone from this row.
    EXPECT_EQ((*SqliteDataManager::sharedInstance().queryAllUser())[0].value("passWord", "x"), "");
    EXPECT_FALSE(sandboxContains("864213"));
}

TEST_F(LoginManagerTest, RefusedOrFailedLoginStoresNothing) {
    gateway.onCommand("loginNew", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "0"}, {"ret", "1"}, {"msg", "密码错误"}});
    });
    // A refusal passes the server's own message to the completion, whereas the HTTP error further
    // down gives the general network message.
    const LoginResult refused = logIn(verifiedTeacher(), "secret-pw1");
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.message, "密码错误");
    EXPECT_EQ(defaultsText("account"), "");

    gateway.onCommand("loginNew", [](const ServerCall&) { return ServerReply::httpError(500); });
    const LoginResult failed = logIn(verifiedTeacher(), "secret-pw1");
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.message, "网络异常");
    // The empty object stands in when there is no record at all, so the check passes both for no
    // record and for one without a password.
    EXPECT_FALSE(LoginUserUtil::getDicFromCurrentSavedUserPlist()
                     .value_or(nlohmann::json::object())
                     .contains("passWord"));
}

// Contacts are fetched as part of the login, but a plain refusal there doesn't undo it. The user
// is logged in without groups, and the poll is neither scheduled nor sent.
TEST_F(LoginManagerTest, RefusedContactFetchStillCompletesWithoutThePoll) {
    gateway.onCommand("grouplistnew", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "0"}, {"ret", "1"}});
    });
    ASSERT_TRUE(logIn(verifiedTeacher(), "secret-pw1").success);
    EXPECT_TRUE(sqliteADO::queryAllGroupFromDB().empty());
    EXPECT_FALSE(NewMsgManager::sharedInstance().isTimerRunning());
    EXPECT_FALSE(gateway.lastCall("getNewNotice"));
}

TEST_F(LoginManagerTest, AnExpiryAnsweringTheContactFetchEndsTheLoginAsAFailureThatCanBeRetried) {
    // Unlike the refusal in the previous test, this reply carries the expiry code, and that turns
    // the whole login into a failure.
    const auto expiredContacts = [](const ServerCall&) { return ServerReply::encrypted({{"ret", -1001}}); };
    gateway.onCommand("grouplistnew", expiredContacts);
    auto manager = verifiedTeacher();
    // Each try receives the same token: the second expiry must be told like the first.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Without this the second attempt would find the flag of the first and stop waiting before
        // its own expiry had arrived.
        GlobalData::removeDiskDict(SessionExpiry::kExpiredFlagKey);
        LoginResult result;
        // Started directly because the completion depends on the manual clock: the flag is set at
        // once, but the callback runs only when the notice delay has passed. Waiting for the
        // callback first would time out.
        manager->startLoginWithAccount_password_login_type_loginCompletion(
            "13800000001", "secret-pw1", LoginManager::kPasswordLogin,
            [&result](bool success, const std::string& message) {
                ++result.calls;
                result.success = success;
                result.message = message;
            });
        ASSERT_TRUE(waitUntil([] { return GlobalData::getDisk(SessionExpiry::kExpiredFlagKey) == "1"; }));
        EXPECT_EQ(result.calls, 0) << "the expiry notice comes a second later";
        os::RunLoop::main().advance(SessionExpiry::kNoticeDelay);
        EXPECT_EQ(result.calls, 1);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, "网络异常");
        // A second full delay gives a stray notice the chance to call the completion again.
        os::RunLoop::main().advance(SessionExpiry::kNoticeDelay);
        EXPECT_EQ(result.calls, 1) << "a login ends once";
    }

    gateway.onCommand("grouplistnew",
                      [](const ServerCall&) { return ServerReply::encrypted(contactsReply()); });
    // The same manager is used again, so a failed login must leave nothing in it that blocks the
    // next one.
    const LoginResult retried = logIn(manager, "secret-pw1");
    EXPECT_TRUE(retried.success) << retried.message;
    EXPECT_EQ(sqliteADO::queryAllGroupFromDB().size(), 1U);
}

TEST_F(LoginManagerTest, AReplyNestedBeyondAnyRealOneFailsTheLoginInsteadOfCrashingIt) {
    // An accepted login whose data is 200 KB of arrays inside arrays: copying such a tree recursively, as
    // storing a login does, would exhaust the stack.
    const std::string hostile =
        R"({"result":"1","data":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The text is encrypted as it stands and sent raw, so the test itself builds no deep JSON
    // tree. The client can decrypt it like a normal reply and meets the nesting only when it reads
    // the JSON.
    gateway.onCommand("loginNew", [&hostile](const ServerCall&) {
        return ServerReply::rawText(encryptReply(hostile), "text/html");
    });
    const LoginResult result = logIn(verifiedTeacher(), "secret-pw1");
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, "网络异常");
    EXPECT_EQ(defaultsText("account"), "") << "nothing is stored";
}

TEST_F(LoginManagerTest, BadgePollRunsAtLoginAndEvery1200Seconds) {
    std::vector<nlohmann::json> posted;
    auto& centre = os::NotificationCenter::defaultCenter();
    // The observer holds a reference to the local list, so it has to be removed before the test
    // returns.
    const auto observer = centre.addObserver(
        this, kNewMsgNotification, [&](const os::Notification& note) { posted.push_back(note.userInfo); });

    ASSERT_TRUE(logIn(verifiedTeacher(), "secret-pw1").success);
    ASSERT_TRUE(waitUntil([&] { return posted.size() == 1; }));
    const auto first = gateway.lastCall("getNewNotice");
    ASSERT_TRUE(first);
    // The field is JSON text inside the request, parsed here so that key order and spacing don't
    // matter. The first poll names class 31 with type and id "0".
    EXPECT_EQ(nlohmann::json::parse(*first->field("last_notice")),
              nlohmann::json::parse(R"({"last_notice":[{"type":"0","id":"0","classid":"31"}]})"));
    EXPECT_EQ(posted[0]["list"][0]["num"], 2);

    // The interval is tested from both sides: at 1199 seconds nothing more may be posted, and one
    // further second makes 1200 and brings the second poll.
    os::RunLoop::main().advance(1199);
    os::RunLoop::main().runPending();
    EXPECT_EQ(posted.size(), 1u);
    os::RunLoop::main().advance(1);
    EXPECT_TRUE(waitUntil([&] { return posted.size() == 2; }));
    centre.removeObserver(observer);
}

// Groups, current child and poll state live in process-wide objects, so a second login without a
// restart must replace what the first user left there.
TEST_F(LoginManagerTest, SecondUserOfTheProcessPollsTheirOwnClasses) {
    ASSERT_TRUE(logIn(verifiedTeacher(), "secret-pw1").success);
    ASSERT_TRUE(waitUntil([&] { return gateway.lastCall("getNewNotice").has_value(); }));

    gateway.onCommand("loginNew", [](const ServerCall&) {
        return ServerReply::encrypted(loginReply("5002", nlohmann::json::array()));
    });
    gateway.onCommand("grouplistnew", [](const ServerCall&) {
        nlohmann::json reply = contactsReply();
        reply["list"][0]["classid"] = 32;
        reply["list"][0]["memberlist"][0]["userid"] = "5002";
        return ServerReply::encrypted(reply);
    });
    // Counts calls of every command, not just polls. A login here brings four: login, contacts,
    // class status and notice. The wait below therefore asks for more than three new ones.
    const std::size_t pollsBefore = gateway.calls().size();
    ASSERT_TRUE(logIn(verifiedTeacher(), "secret-pw2").success);
    ASSERT_TRUE(waitUntil([&] {
        const auto last = gateway.lastCall("getNewNotice");
        // The count alone could be met by other traffic, so the last poll must also name class 32,
        // as quoted text although the contacts gave a number.
        return gateway.calls().size() > pollsBefore + 3 && last &&
               last->field("last_notice")->find("\"32\"") != std::string::npos;
    }));
    EXPECT_EQ(NewMsgManager::sharedInstance().arrGroupIds(), std::vector<std::string>{"32"});
    // The second user has no children, so the "77" of the first must be cleared and not merely
    // left unchanged.
    EXPECT_EQ(defaultsText(KEY_CURRENT_CHILERENID), "");
}

TEST_F(LoginManagerTest, SavedAccountsKeepTheThreeMostRecent) {
    // After the fourth account the oldest is dropped, leaving 2, 3 and 4. Logging in again with 2
    // moves it to the end without a duplicate, which gives 3, 4, 2.
    for (const char* account : {"13800000001", "13800000002", "13800000003", "13800000004", "13800000002"}) {
        bool done = false;
        // The test's only pointer to the manager ends with this statement, so a login in progress
        // must not rely on its caller to keep it alive.
        verifiedTeacher()->startLoginWithAccount_password_login_type_loginCompletion(
            account, "secret-pw1", LoginManager::kPasswordLogin,
            [&](bool, const std::string&) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    std::vector<std::string> names;
    const auto saved = SqliteDataManager::sharedInstance().queryAllUser();
    ASSERT_TRUE(saved);
    for (const auto& row : *saved) {
        names.push_back(row.value("userName", ""));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"13800000003", "13800000004", "13800000002"}));
}

TEST_F(LoginManagerTest, VerifyReplyFillsRoleAndCityDefaults) {
    struct Case {
        nlohmann::json reply;
        std::string userType, cityId, cityCode;
    };
    // A role of "0" falls back to the user type, as in the second row. A city id of "0" or null
    // becomes "11", and a missing or empty city code becomes "990100". The third row follows one
    // that stored "25" and "0571", so the defaults must overwrite older values too.
    const Case cases[] = {
        {{{"user_role", "3"}, {"user_type", "1"}, {"cityid", "0"}}, "3", "11", "990100"},
        {{{"user_role", "0"}, {"user_type", "1"}, {"cityid", "25"}, {"citycode", "0571"}}, "1", "25", "0571"},
        {{{"user_role", "1"}, {"cityid", nullptr}, {"citycode", ""}}, "1", "11", "990100"},
    };
    for (const Case& c : cases) {
        auto manager = LoginManager::parsingWithDictionary(c.reply);
        EXPECT_EQ(manager->user_type, c.userType) << c.reply;
        EXPECT_EQ(defaultsText("cityid"), c.cityId) << c.reply;
        EXPECT_EQ(defaultsText("citycode"), c.cityCode) << c.reply;
    }
}

TEST_F(LoginManagerTest, EachLoginRecordsEvent108WithTheStatusOfTheRoleLoggedIn) {
    // Declared before the service starts and alive until the wait at the end of the test, since
    // uploads go to its address.
    StatisticsCollector collector;
    vtre::VTRExpressService::startWithAppkey_configure(
        "login-test", {{"appId", "113"}, {"actionId", "113001"}},
        vtre::VTREConfiguration{.collectorHost = collector.hostAndPort()});
    // One login with both statuses and the action expected. For role "1" the teacher status is
    // read, for role "3" the parent status; "1" gives 108004 and "2" gives 108003. The two
    // statuses differ in each row, so reading the wrong one changes the result.
    struct Case {
        const char* name;
        const char* teacherStatus;
        const char* parentStatus;
        const char* role;
        const char* actionId;
    };
    // The role logged in decides whose status counts, never the other one's.
    const Case cases[] = {
        {"active teacher", "1", "2", "1", "108004"},
        {"inactive teacher", "2", "1", "1", "108003"},
        {"active parent", "2", "1", "3", "108004"},
        {"inactive parent", "1", "2", "3", "108003"},
    };
    // Gathers the login events from all batches received so far, in order. Other events may share
    // a batch, so they are filtered by their id, and a batch whose events aren't an array counts
    // as empty.
    const auto loginEvents = [&collector] {
        std::vector<nlohmann::json> found;
        for (const auto& batch : collector.batches()) {
            for (const auto& event : batch.events.is_array() ? batch.events : nlohmann::json::array()) {
                if (event.value("appId", "") == "108") {
                    found.push_back(event);
                }
            }
        }
        return found;
    };
    std::size_t expected = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto manager = LoginManager::parsingWithDictionary({{"result", "1"},
                                                                  {"teacher_statu", test.teacherStatus},
                                                                  {"parent_statu", test.parentStatus},
                                                                  {"user_role", test.role},
                                                                  {"citycode", "320100"}});
        ASSERT_TRUE(logIn(manager, "secret-pw1").success);
        ++expected;
        // Events pile up over the cases. Waiting for the expected total ensures that the last one
        // belongs to this login and not to the previous case.
        ASSERT_TRUE(waitUntil([&] { return loginEvents().size() >= expected; }));
        const auto event = loginEvents().back();
        EXPECT_EQ(event.value("actionId", ""), test.actionId);
        EXPECT_EQ(event.value("userType", ""), test.role);
        EXPECT_EQ(event.value("userId", ""), "5001");
        EXPECT_EQ(event.value("province", ""), "990000");
        EXPECT_EQ(event.value("city", ""), "320100");
    }
    // Uploads end while their collector still listens.
    EXPECT_TRUE(waitUntil([] { return vtre::VTRExpressService::isIdle(); }));
}

TEST(LoginCarrierTest, TheCarrierFlagFollowsTheSimsNameOrNetworkCode) {
    struct Case {
        const char* name;
        os::SimCarrier carrier;
        bool telmora;
    };
    // Either sign is enough: a matching name with code 03, or code 00 or 07 whatever the name. A
    // missing name or code must simply not match, so a phone without a SIM gives false.
    const Case cases[] = {
        {"no SIM", {}, false},
        {"named Telmora", {"460", "03", "Telmora Mobile"}, true},
        {"another name, code 07", {"460", "07", "Other"}, true},
        {"no name, code 00", {"460", "00", std::nullopt}, true},
        {"another name, code 01", {"460", "01", "Other"}, false},
        {"another name, no code", {"460", std::nullopt, "Other"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        os::Device::current().setCarrier(c.carrier);
        EXPECT_EQ(LoginManager::checkTelmora(), c.telmora);
    }
    // The carrier is set on the process-wide device, so it is put back for the tests that run
    // afterwards.
    os::Device::resetForTesting();
}

}  // namespace
}  // namespace lumesca::test
