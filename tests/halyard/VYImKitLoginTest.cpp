/*
 * Logs users in and out through the kit against a loopback chat server and a local broker, and
 * checks what is sent and what state is left. A login posts a salted hash; a complete reply sets
 * the user's ids, opens that user's store and gives the session what it needs to connect. Replies
 * can be scripted, failed or held back, which lets a test place a late answer after a logout or
 * after another user's login. Where an answer must have no effect, the tests first wait for its
 * log line, so that an unchanged state proves something.
 */
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChatKitFixture.h"
#include "halyard/IMLog.h"
#include "halyard/MD5HexString.h"
#include "halyard/MTDatabase.h"
#include "platform/os/Device.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"

namespace lumesca::test {
namespace {

using halyard::MD5HexString;

// Only the ASCII letters change in the default C locale, so the bytes of a UTF-8 name such as 李老师
// pass through as they are. The cast to unsigned char is needed because those bytes can be
// negative as char, which std::tolower does not accept.
std::string lowerAscii(std::string text) {
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

class VYImKitLoginTest : public ChatKitFixture {
  protected:
    // A parent who uses the teacher's phone after her.
    static constexpr const char* kParentAccount = "Parent01";
    static constexpr const char* kParentPassword = "parent-pass";
    static constexpr std::int32_t kParentId = 6001;
    // The prefix a1_ and the user id 6001. The broker and the session know a user by this name,
    // while the store's file name uses the bare number.
    static constexpr const char* kParentIdentification = "a1_6001";

    // The teacher's login, whose reply the server holds until releaseHeld().
    void startHeldTeacherLogin(std::optional<std::int32_t>& result) {
        // Counted first, so that the wait below is for this login's request and is not satisfied
        // by an earlier one.
        const std::size_t before = chatServer.callCount(LoopbackChatServer::kLogin);
        chatServer.script(LoopbackChatServer::kLogin,
                          {ChatServerReply::json({{"result", 0},
                                                  {"sessionid", "teacher-session"},
                                                  {"userid", kUserId},
                                                  {"identification", kIdentification},
                                                  {"prefix", kPrefix}})
                               .heldBack()});
        // Called on the kit directly because the fixture's login() returns a result code, and
        // there is none while the reply is held. The callback keeps a reference to result, so the
        // caller's variable must outlive the login.
        kit->login_password_tokenID_badge_complition(kAccount, kPassword, std::nullopt, true,
                                                     [&result](std::int32_t code) { result = code; });
        ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kLogin, before + 1));
    }
};

TEST_F(VYImKitLoginTest, TheLoginFormCarriesTheSaltedHashAndTheDevice) {
    os::Device::current().setVendorIdentifier("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    struct Case {
        const char* account;
        const char* password;
    };
    // The salt is the account in lower case: accounts differing in case share a hash.
    for (const Case& login : {Case{"Teacher01", "secret-pass"}, Case{"teacher01", "secret-pass"},
                              Case{"13800138000", "123456"}, Case{"李老师", "密码 with space"}}) {
        const std::size_t before = chatServer.callCount(LoopbackChatServer::kLogin);
        // Needs this-> because the loop variable login hides the fixture's method of the same
        // name.
        this->login(login.account, login.password);
        const auto calls = chatServer.calls(LoopbackChatServer::kLogin);
        ASSERT_EQ(calls.size(), before + 1) << login.account;
        // MD5 of two hex strings joined, the password's first and the account's second. Only the
        // account is lowered; the password is hashed as typed.
        const std::string expected =
            MD5HexString(MD5HexString(login.password) + MD5HexString(lowerAscii(login.account)));
        EXPECT_EQ(calls.back().field("account"), login.account);
        EXPECT_EQ(calls.back().field("userpwd"), expected) << login.account;
        // The kit keeps the hash and not the typed password, which is what lets it log in again
        // later by itself.
        EXPECT_EQ(kit->password(), expected);
    }
    const auto form = chatServer.calls(LoopbackChatServer::kLogin).back();
    EXPECT_EQ(form.field("deviceno"), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(form.field("devicetype"), "0");
    EXPECT_EQ(form.field("devicetoken"), "") << "no device token goes out empty";
    EXPECT_EQ(form.field("nobadge"), "0") << "badge YES";
    // The first two cases, Teacher01 and teacher01: different account fields, the same hash.
    EXPECT_EQ(chatServer.calls(LoopbackChatServer::kLogin)[0].field("userpwd"),
              chatServer.calls(LoopbackChatServer::kLogin)[1].field("userpwd"));

    // The badge flag goes out inverted: true was sent as nobadge 0 above, and false is sent as 1.
    login(kAccount, kPassword, std::string("apns-token"), false);
    const auto withToken = chatServer.calls(LoopbackChatServer::kLogin).back();
    EXPECT_EQ(withToken.field("devicetoken"), "apns-token");
    EXPECT_EQ(withToken.field("nobadge"), "1");

    // The hash works as a password: the log shows its length only.
    halyard::IMLogFlush();
    const auto log = os::readFile(os::Sandbox::documents() / "application-0.log");
    ASSERT_TRUE(log);
    // Shows that requests were logged at all; without it the next check would also pass on an
    // empty log.
    EXPECT_NE(log->find("parm:"), std::string::npos);
    EXPECT_EQ(log->find(kit->password()), std::string::npos);
}

// Both cases are answered with -1 on the device, before any request is made.
TEST_F(VYImKitLoginTest, WithoutAccountOrPasswordNothingIsAsked) {
    EXPECT_EQ(login("", kPassword), -1);
    EXPECT_EQ(login(kAccount, ""), -1);
    EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kLogin), 0u);
}

TEST_F(VYImKitLoginTest, OnlyAWholeSessionLogsIn) {
    struct Case {
        const char* what;
        ChatServerReply reply;
        std::int32_t result;
    };
    const nlohmann::json whole = {
        {"result", 0}, {"sessionid", "s-1"}, {"userid", 4711}, {"identification", "a1_4711"}, {"prefix", "a1_"}};
    // Works on a copy of the complete reply, so each case lacks exactly one key and a failure
    // points to that key.
    auto without = [&whole](const char* key) {
        nlohmann::json reply = whole;
        reply.erase(key);
        return ChatServerReply::json(reply);
    };
    // A refusal hands the server's own code to the caller, here 3. The other replies give -1, even
    // those whose result is 0, because a session lacking one of its parts cannot be used.
    const Case cases[] = {
        {"no result", without("result"), -1},
        {"no user id", without("userid"), -1},
        {"no identification", without("identification"), -1},
        {"no session id", without("sessionid"), -1},
        {"user id 0", ChatServerReply::json([&] { auto r = whole; r["userid"] = 0; return r; }()), -1},
        {"refused", ChatServerReply::json({{"result", 3}}), 3},
        {"not an object", ChatServerReply::json(nlohmann::json::array({0})), -1},
        {"no JSON", ChatServerReply::text("ok", "text/html"), -1},
    };
    for (const Case& login : cases) {
        // A reply the client cannot read fails the attempt: it comes for all three.
        const bool unreadable = login.reply.contentType != "application/json";
        chatServer.script(LoopbackChatServer::kLogin, std::vector<ChatServerReply>(unreadable ? 3 : 1, login.reply));
        EXPECT_EQ(this->login(), login.result) << login.what;
        // A failed login must leave no trace: a user id, an open store or a session waiting to
        // connect would each make the app behave as if someone were logged in.
        EXPECT_EQ(kit->userid(), 0) << login.what;
        EXPECT_EQ(halyard::MTDatabase::instance(), nullptr) << login.what << ": no store opens";
        EXPECT_FALSE(session->needsConnection()) << login.what << ": no session starts";
    }
}

TEST_F(VYImKitLoginTest, ALoginOpensTheUsersStoreAndConnectsWithTheIssuedSession) {
    loginAndConnect();
    EXPECT_EQ(kit->userid(), kUserId);
    EXPECT_EQ(kit->prefix(), kPrefix);
    EXPECT_EQ(kit->userIdf(), "4711");
    ASSERT_NE(halyard::MTDatabase::instance(), nullptr);
    // The store is named after the numeric user id, while the session and the broker use the
    // prefixed identification.
    EXPECT_EQ(halyard::MTDatabase::instance()->databasePath().filename(), "MQTTIM4711.db");
    EXPECT_EQ(session->userId(), kIdentification);
    EXPECT_TRUE(broker.isConnected(kIdentification)) << "the broker took the issued session id";
    EXPECT_EQ(listener->eventsOf("connect").back().code, 0);
}

TEST_F(VYImKitLoginTest, TheSendersIdDropsThePrefixOnlyWhenItLeads) {
    struct Case {
        // Held as JSON rather than a string so that one case can send the number 7, which the kit
        // treats as an empty prefix: the login still succeeds and nothing is cut from the
        // identification.
        nlohmann::json prefix;
        const char* identification;
        const char* userIdf;
        const char* storedPrefix;
    };
    // With prefix a1_, a1_4711 becomes 4711, but b7_4711 stays whole because it does not begin
    // with the prefix.
    for (const Case& reply : {Case{"a1_", "a1_4711", "4711", "a1_"}, Case{"", "a1_4711", "a1_4711", ""},
                              Case{"a1_", "b7_4711", "b7_4711", "a1_"}, Case{7, "a1_4711", "a1_4711", ""}}) {
        chatServer.script(LoopbackChatServer::kLogin,
                          {ChatServerReply::json({{"result", 0},
                                                  {"sessionid", "s"},
                                                  {"userid", 4711},
                                                  {"identification", reply.identification},
                                                  {"prefix", reply.prefix}})});
        ASSERT_EQ(login(), 0);
        EXPECT_EQ(kit->userIdf(), reply.userIdf) << reply.identification << " " << reply.prefix;
        EXPECT_EQ(kit->prefix(), reply.storedPrefix);
    }
}

TEST_F(VYImKitLoginTest, TheServerClockCountsOnlyFromQuickRoundTrips) {
    const auto now = static_cast<std::int64_t>(this->now());
    // Makes a round trip of a chosen length: the reply is held, the clock moves on, then the reply
    // is released. Waiting for the request before moving the clock puts the whole delay between
    // question and answer.
    auto askClock = [&](std::int64_t serverTime, double roundTrip) {
        const std::size_t before = chatServer.callCount(LoopbackChatServer::kTime);
        chatServer.script(LoopbackChatServer::kTime, {ChatServerReply::json({{"time", serverTime}}).heldBack()});
        kit->requestTimeDifference();
        ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kTime, before + 1));
        clock().advance(roundTrip);
        chatServer.releaseHeld();
        // The kit reports no result for this call, so the logged reply is the sign that it
        // arrived. Each call uses a different server time; a repeated one would match the earlier
        // log line and end the wait too soon.
        ASSERT_TRUE(waitForLogged("{\"time\":" + std::to_string(serverTime) + "}"));
        settle();
    };
    askClock(now + 100, 0);
    EXPECT_EQ(session->timeDifference(), 100);
    askClock(now + 500, 60);
    EXPECT_EQ(session->timeDifference(), 100) << "a round trip of 60 s says nothing";
    // A negative server time is ignored although the round trip is quick, so the difference of 100
    // stays.
    askClock(-5, 0);
    EXPECT_EQ(session->timeDifference(), 100);
    // Reads the clock again instead of using the value saved at the top, because the slow round
    // trip moved it on by 60 s.
    EXPECT_EQ(kit->getStandardTime(), static_cast<std::int32_t>(this->now()) + 100);
}

TEST_F(VYImKitLoginTest, LogoutSendsTheUserOnceAndThenAnswersAtOnce) {
    EXPECT_EQ(logout(), 0) << "nobody logged in";
    EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kLogout), 0u);
    loginAndConnect();
    // Three ways for an attempt to fail, one for each attempt the kit makes. The count of 3 at the
    // end covers these attempts alone, so the last logout sent nothing.
    chatServer.script(LoopbackChatServer::kLogout, {ChatServerReply::httpError(500), ChatServerReply::silence(),
                                                    ChatServerReply::httpError(502)});
    std::optional<std::int32_t> result;
    kit->logout([&result](std::int32_t code) { result = code; });
    // A logout the server never takes still ends the session.
    ASSERT_TRUE(driveUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(chatServer.calls(LoopbackChatServer::kLogout).at(0).field("userid"), "4711");
    EXPECT_EQ(kit->userid(), 0);
    EXPECT_FALSE(session->needsConnection());
    EXPECT_EQ(logout(), 0);
    EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kLogout), 3u);
}

TEST_F(VYImKitLoginTest, ARefusedSessionLogsInAgainWithTheSameHashUnderBackOff) {
    // Connack code 5 is MQTT's "not authorised", which the kit answers with a fresh login instead
    // of reporting a failed connection.
    broker.forceConnackCode(5);
    kit->connectHost_Port_ConnectDelegate("127.0.0.1", broker.port(), listener);
    const double start = now();
    ASSERT_EQ(login(), 0);
    // Four logins are the first and three repeats, and the waits before the repeats add up to 1 +
    // 2 + 4 = 7 s.
    ASSERT_TRUE(driveUntil([&] { return chatServer.callCount(LoopbackChatServer::kLogin) >= 4; }));
    // Repeats after 1, 2 and 4 s of refusals (plus the connection attempts between): never one per refusal.
    EXPECT_GE(now() - start, 7.0);
    const auto logins = chatServer.calls(LoopbackChatServer::kLogin);
    for (const auto& call : logins) {
        // The user typed the password once; the repeats send the stored hash as it is. Hashing it
        // a second time would give a different value here.
        EXPECT_EQ(call.field("userpwd"), logins[0].field("userpwd"));
    }
    EXPECT_TRUE(listener->eventsOf("connect").empty()) << "refusals as not authorised are no connection news";
    // Each repeat is its listener's news, from its start to its result: its chat is logging in meanwhile.
    ASSERT_TRUE(
        driveUntil([&] { return listener->eventsOf("logged in again").size() >= logins.size() - 1; }));
    EXPECT_GE(listener->eventsOf("login again").size(), logins.size() - 1);
    for (const auto& result : listener->eventsOf("logged in again")) {
        EXPECT_EQ(result.code, 0);
    }

    // From here the broker accepts sessions, so the next repeat ends in a connection, the first
    // the listener hears of.
    broker.forceConnackCode(std::nullopt);
    ASSERT_TRUE(driveUntil([&] {
        const auto connects = listener->eventsOf("connect");
        return !connects.empty() && connects.back().code == 0;
    }));
    EXPECT_EQ(session->userId(), kIdentification);
}

TEST_F(VYImKitLoginTest, ALoginThatAnswersAfterItsUserLeftIsNotApplied) {
    chatServer.addUser(kParentAccount, kParentId, kPrefix);
    kit->connectHost_Port_ConnectDelegate("127.0.0.1", broker.port(), listener);

    // The teacher logs out before her login is answered: the answer logs nobody in, and is nobody's to hear.
    std::optional<std::int32_t> teacherResult;
    // The order matters: the request has reached the server before the logout, and the reply is
    // released only after it, so the answer belongs to a login that is already over.
    startHeldTeacherLogin(teacherResult);
    EXPECT_EQ(logout(), 0);
    chatServer.releaseHeld();
    // Without this wait the checks below could pass simply because the answer had not arrived yet.
    ASSERT_TRUE(waitForLogged("of an earlier login dropped"));
    settle();
    EXPECT_FALSE(teacherResult);
    EXPECT_EQ(kit->userid(), 0);
    EXPECT_EQ(halyard::MTDatabase::instance(), nullptr) << "the teacher's store stays closed";
    EXPECT_FALSE(session->needsConnection());

    // Again, and the parent logs in before the teacher's answer comes: the phone stays the parent's.
    teacherResult.reset();
    startHeldTeacherLogin(teacherResult);
    EXPECT_EQ(logout(), 0);
    // The held reply was used up by the teacher's request, so the parent's login is answered at
    // once from the user added above.
    ASSERT_EQ(login(kParentAccount, kParentPassword), 0);
    // The parent must be connected before the old answer is released; only then can the test show
    // that it does not disturb a running chat.
    ASSERT_TRUE(driveUntil([&] { return broker.isConnected(kParentIdentification); }));
    chatServer.releaseHeld();
    // The first half of the test already logged this line once, so the second occurrence is the
    // one to wait for.
    ASSERT_TRUE(waitForLogged("of an earlier login dropped", 2));
    settle();
    EXPECT_FALSE(teacherResult);
    EXPECT_EQ(kit->userid(), kParentId);
    EXPECT_EQ(kit->userIdf(), "6001") << "the parent's messages go out as the parent's";
    EXPECT_EQ(session->userId(), kParentIdentification);
    ASSERT_NE(halyard::MTDatabase::instance(), nullptr);
    EXPECT_EQ(halyard::MTDatabase::instance()->databasePath().filename(), "MQTTIM6001.db");
    EXPECT_TRUE(broker.isConnected(kParentIdentification));
    // The teacher's late answer carried a valid session, so a connection under her name would mean
    // it had been applied.
    EXPECT_FALSE(broker.isConnected(kIdentification));
}

TEST_F(VYImKitLoginTest, LogoutLeavesAtOnceAndItsLateAnswerLeavesTheNextUserConnected) {
    chatServer.addUser(kParentAccount, kParentId, kPrefix);
    loginAndConnect();
    // Every attempt of the logout call waits for the server, as on a bad network.
    chatServer.script(LoopbackChatServer::kLogout,
                      std::vector<ChatServerReply>(halyard::VYImKit::kClientCallAttempts,
                                                   ChatServerReply::json({{"result", 0}}).heldBack()));
    std::optional<std::int32_t> loggedOut;
    kit->logout([&loggedOut](std::int32_t code) { loggedOut = code; });
    // Lets the kit do what it can without the server. The logout has no answer yet, but the user
    // id and the session are already cleared.
    settle();
    EXPECT_EQ(kit->userid(), 0);
    EXPECT_FALSE(session->needsConnection()) << "the phone is no longer the teacher's";
    // The broker notices the closed connection in its own time, so this waits instead of checking
    // once.
    ASSERT_TRUE(broker.waitFor([&] { return !broker.isConnected(kIdentification); }));

    ASSERT_EQ(login(kParentAccount, kParentPassword), 0);
    ASSERT_TRUE(driveUntil([&] { return broker.isConnected(kParentIdentification); }));
    // Released with the parent logged in and connected: the late answer may complete the teacher's
    // callback but must not clear the state, which is now the parent's.
    chatServer.releaseHeld();
    ASSERT_TRUE(driveUntil([&] { return loggedOut.has_value(); }));
    settle();
    EXPECT_EQ(*loggedOut, 0);
    // The request names the teacher although the kit clears its user id at once, so the id has to
    // be taken before the clearing.
    EXPECT_EQ(chatServer.calls(LoopbackChatServer::kLogout).at(0).field("userid"), "4711");
    EXPECT_EQ(kit->userid(), kParentId);
    EXPECT_TRUE(session->needsConnection()) << "the teacher's late logout leaves the parent's chat";
    EXPECT_TRUE(broker.isConnected(kParentIdentification));
}

}  // namespace
}  // namespace lumesca::test
