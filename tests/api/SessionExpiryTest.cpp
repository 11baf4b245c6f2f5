/*
 * Checks what the client does when a server says the session has expired: it sets a flag on disk,
 * calls neither callback and posts a notice one second later. Requests go through the client to a
 * loopback gateway that answers "cmd" with whatever nextReply holds, so a test sets it before
 * sending. The notice depends on the fixture's clock and is brought on by advance. A session gets
 * one notice, which is why the tests change the token or log in anew where they expect another.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "api/ApiEndpoints.h"
#include "api/SessionExpiry.h"
#include "foundation/AccountScope.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "support/LogCapture.h"
#include "support/ReplyFence.h"

namespace lumesca {
namespace {

using nlohmann::json;
using test::Outcome;
using test::ServerReply;

// The ways of posting that the tests compare. Expiry is looked for in different fields: the signed
// one expires on "ret" with -500 or -1001, the other two on "result" with -10000.
enum class Primitive { Signed, Unsigned, AbsoluteUrl };

class SessionExpiryTest : public test::ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        logIn("tok-1");
        // The observer counts into this fixture, so its token is kept in a member for the length
        // of the test.
        notices_ = os::NotificationCenter::defaultCenter().observe(
            SessionExpiry::kNotificationName, [this](const os::Notification&) { ++noticeCount; });
        servers.gateway.onPath("/Tarnwell/api/terminal/cmd",
                               [this](const test::ServerCall&) { return ServerReply::encrypted(nextReply); });
    }

    // The flag outlives the request that set it and stays until removed. A missing entry or a
    // value other than "1" counts as not expired.
    static bool expiredFlagSet() { return GlobalData::getDisk(SessionExpiry::kExpiredFlagKey) == "1"; }
    static void clearExpiredFlag() { GlobalData::removeDiskDict(SessionExpiry::kExpiredFlagKey); }

    void send(Primitive primitive, std::string_view url, Outcome& outcome) {
        switch (primitive) {
            case Primitive::Signed:
                client().startNormalPostWith_paragram_successedBlock_failedBolck(
                    url, {{"a", "1"}}, outcome.success(), outcome.failure());
                return;
            case Primitive::Unsigned:
                client().startNormalPostWithNoSig_paragram_successedBlock_failedBolck(
                    url, {{"a", "1"}}, outcome.success(), outcome.failure());
                return;
            case Primitive::AbsoluteUrl:
                // This primitive takes a full address, so the relative path is resolved first; the
                // two above get the path as it is.
                client().startOLPostWith_paragram_successedBlock_failedBolck(
                    ApiEndpoints::resolve(url), {{"a", "1"}}, outcome.success(), outcome.failure());
                return;
        }
    }

    // Sends one request that the server answers `reply` and waits until the client has dealt with it: the
    // callback ran, or the expiry flag was set.
    void expireWith(const json& reply, Primitive primitive = Primitive::Signed) {
        // A flag left by an earlier expiry would end the wait below before the new reply had
        // arrived.
        clearExpiredFlag();
        nextReply = reply;
        Outcome outcome;
        send(primitive, "cmd", outcome);
        // Waiting for either sign lets a callback that ran by mistake end the wait and fail the
        // next check, instead of using up the timeout.
        ASSERT_TRUE(waitUntil([&] { return expiredFlagSet() || outcome.calls > 0; }));
        EXPECT_EQ(outcome.calls, 0) << "an expired session calls neither callback";
        EXPECT_TRUE(expiredFlagSet());
    }

    // A login the server accepts or refuses, through the client's own login command.
    void logInThroughTheServer(const json& reply) {
        servers.gateway.onCommand("loginNew", answer(ServerReply::encrypted(reply)));
        Outcome login;
        client().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
            "13800000001", "D1G", "1", "1", login.success(), login.failure());
        ASSERT_TRUE(waitFor(login));
    }

    json nextReply = json::object();
    int noticeCount = 0;

  private:
    os::ObserverToken notices_;
};

TEST_F(SessionExpiryTest, CodesDecideByPrimitive) {
    struct Case {
        Primitive primitive;
        json reply;
        bool expires;
    };
    // Codes count as text or as numbers: "-500" and -1001 both expire. Being negative is not
    // enough, since -1 reaches the callback just as 0 and "1" do, and a code in another
    // primitive's field is handed over as an ordinary reply.
    const Case cases[] = {
        {Primitive::Signed, {{"ret", "-500"}}, true},
        {Primitive::Signed, {{"ret", -1001}}, true},
        {Primitive::Signed, {{"ret", 0}}, false},
        {Primitive::Signed, {{"ret", "1"}}, false},
        {Primitive::Signed, {{"ret", -1}}, false},
        {Primitive::Signed, {{"result", -10000}}, false},
        {Primitive::Unsigned, {{"result", "-10000"}}, true},
        {Primitive::Unsigned, {{"ret", -500}}, false},
        {Primitive::AbsoluteUrl, {{"result", -10000}}, true},
    };
    int expected = 0;
    int index = 0;
    for (const Case& c : cases) {
        logIn("token-" + std::to_string(++index));  // a token of its own, so every expiry gets its notice
        clearExpiredFlag();
        nextReply = c.reply;
        Outcome outcome;
        send(c.primitive, "cmd", outcome);
        ASSERT_TRUE(waitUntil([&] { return expiredFlagSet() || outcome.calls > 0; })) << c.reply;
        EXPECT_EQ(expiredFlagSet(), c.expires) << c.reply;
        EXPECT_EQ(outcome.calls, c.expires ? 0 : 1) << c.reply;
        if (!c.expires) {
            EXPECT_EQ(outcome.reply, c.reply);
        }
        expected += c.expires ? 1 : 0;
    }
    // Four of the nine rows expire, each under its own token, so this one step brings four
    // notices.
    advance(SessionExpiry::kNoticeDelay);
    EXPECT_EQ(noticeCount, expected) << "one notice per expired token";
}

TEST_F(SessionExpiryTest, NoticeComesOneSecondLaterOncePerTokenAndANewLoginRearmsIt) {
    expireWith({{"ret", -500}});
    expireWith({{"ret", -1001}});
    expireWith({{"result", -10000}}, Primitive::Unsigned);
    // One millisecond short of the delay nothing may be posted; the next step lands exactly on it.
    advance(0.999);
    EXPECT_EQ(noticeCount, 0);
    advance(0.001);
    EXPECT_EQ(noticeCount, 1);
    advance(5.0);
    EXPECT_EQ(noticeCount, 1) << "the same token's later replies schedule nothing";

    logIn("tok-2");
    expireWith({{"ret", -500}});
    advance(1.0);
    EXPECT_EQ(noticeCount, 2);
}

// The notice is the expired account's: an account that left before it was due (帐号切换, 好 on a session
// ended elsewhere, a new login) is not told, nor is whoever came after it.
TEST_F(SessionExpiryTest, ANoticeDueAfterItsAccountLeftIsNotPosted) {
    const std::pair<const char*, std::function<void()>> leavings[] = {
        {"the account ended", [] { AccountScope::end(); }},
        {"another account logged in", [] { AccountScope::endForLogin(); }},
    };
    for (const auto& [name, leave] : leavings) {
        SCOPED_TRACE(name);
        // A fresh token per row, so that a missing notice cannot be put down to the token having
        // been reported before.
        logIn(std::string("tok-") + name);
        const int before = noticeCount;
        expireWith({{"ret", -500}});
        // The account leaves 0.8 s into the one-second wait, and the clock then runs on to 1.8 s,
        // well past the moment the notice was due.
        advance(0.8);
        leave();
        advance(1.0);
        EXPECT_EQ(noticeCount, before);
    }
}

TEST_F(SessionExpiryTest, ALoginGivenAnAlreadyReportedTokenIsToldOfItsOwnExpiry) {
    expireWith({{"ret", -500}});
    advance(SessionExpiry::kNoticeDelay);
    ASSERT_EQ(noticeCount, 1);

    // The refused login leaves the session as it was, so "tok-1" still counts as reported and its
    // next expiry stays quiet.
    logInThroughTheServer({{"result", "0"}, {"msg", "密码错误"}});
    expireWith({{"ret", -500}});
    advance(SessionExpiry::kNoticeDelay);
    EXPECT_EQ(noticeCount, 1) << "a refused login starts no session";

    // The server hands the new session the token it gave the expired one ("tok-1", still stored).
    logInThroughTheServer({{"result", "1"}, {"data", {{"token", "tok-1"}}}});
    // The token is the same as before, so the second notice can only come from the accepted login
    // having started a new session.
    expireWith({{"ret", -1001}});
    advance(SessionExpiry::kNoticeDelay);
    EXPECT_EQ(noticeCount, 2);
    expireWith({{"ret", -500}});
    advance(SessionExpiry::kNoticeDelay);
    EXPECT_EQ(noticeCount, 2) << "still one notice per session";
}

// A session's request whose expired reply comes only after that session has ended (the user logged out,
// or was told of the expiry and logged in again) says nothing about the session running now.
TEST_F(SessionExpiryTest, ALateExpiredReplyOfAnEndedSessionEndsNothing) {
    struct Case {
        const char* since;
        std::function<void()> endSession;
        const char* nextToken;  // null: nobody logs in again
    };
    const Case cases[] = {
        {"logged in again",
         [this] { logInThroughTheServer({{"result", "1"}, {"data", {{"token", "tok-b1"}}}}); }, "tok-b1"},
        {"logged out", [] { LoginUserUtil::forgetSessionToken(); }, nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        // The gate holds the late reply back until the test opens it, which fixes the order:
        // request sent, session ended, reply delivered.
        const auto gate = std::make_shared<test::ReplyGate>();
        servers.gateway.onPath("/Tarnwell/api/terminal/late", [gate](const test::ServerCall&) {
            ServerReply reply = ServerReply::encrypted({{"ret", -500}});
            reply.gate = gate;
            return reply;
        });
        logIn("tok-a" + std::to_string(++index));
        Outcome late;
        const std::size_t callsBefore = servers.gateway.callCount();
        send(Primitive::Signed, "late", late);
        // The request must have left under the old session before that session ends; otherwise the
        // reply would not be a late one.
        ASSERT_TRUE(waitForCalls(servers.gateway, callsBefore + 1)) << "the late request reached the server";
        // Another request expires the session first, so its one notice is already posted when the
        // late reply comes.
        expireWith({{"ret", -1001}});
        advance(SessionExpiry::kNoticeDelay);
        const int noticesOfTheSession = noticeCount;
        ASSERT_GT(noticesOfTheSession, 0);

        // A fatal assertion inside the login helper returns from that helper alone; this wrapper
        // makes it stop the test too.
        ASSERT_NO_FATAL_FAILURE(c.endSession());
        if (c.nextToken) {
            logIn(c.nextToken);
        }
        // With the flag cleared, finding it set later would mean that the late reply set it.
        clearExpiredFlag();
        test::LogCapture log;
        gate->open();
        // A dropped reply touches neither callback nor flag, so the log line is what tells that it
        // was handled; the other two conditions catch the wrong outcomes.
        ASSERT_TRUE(waitUntil(
            [&] { return log.contains("ended session") || expiredFlagSet() || late.calls > 0; }));
        advance(SessionExpiry::kNoticeDelay);
        EXPECT_EQ(noticeCount, noticesOfTheSession) << "no second alert";
        EXPECT_FALSE(expiredFlagSet());
        EXPECT_EQ(late.calls, 0) << "the ended session's callbacks stay silent";

        if (c.nextToken) {
            // Two expiries of the new session bring one notice, so in the first row the count goes
            // from 1 to 2. The late reply has not used up the new session's notice.
            expireWith({{"ret", -500}});
            expireWith({{"ret", -1001}});
            advance(SessionExpiry::kNoticeDelay);
            EXPECT_EQ(noticeCount, noticesOfTheSession + 1) << "the running session is told of its own, once";
        }
    }
}

TEST_F(SessionExpiryTest, PushBindingPathsDropTheirExpiredReplySilently) {
    test::ReplyFence replies;
    servers.gateway.onPath("/Tarnwellapi/api/user/push/unbind", [](const test::ServerCall&) {
        return ServerReply::encrypted({{"ret", -500}});
    });
    servers.apiServer.onPath("/Tarnwellapi/api/user/push/rebind", [](const test::ServerCall&) {
        return ServerReply::encrypted({{"ret", -1001}});
    });
    Outcome unbind;
    client().startNormalPostWith_paragram_successedBlock_failedBolck(
        "/Tarnwellapi/api/user/push/unbind", {{"a", "1"}}, unbind.success(), unbind.failure());
    Outcome rebind;
    client().startNormalPostWith_paragram_successedBlock_failedBolck(
        ApiEndpoints::apiServer("/Tarnwellapi/api/user/push/rebind"), {{"a", "1"}}, rebind.success(),
        rebind.failure());
    // The relative path goes to the gateway and the full address to the API server, so the rule is
    // tried on both hosts.
    ASSERT_TRUE(waitForCalls(servers.gateway, 1) && waitForCalls(servers.apiServer, 1));

    // Both replies handled, nothing may follow them.
    ASSERT_TRUE(replies.waitForEveryReply());
    // Two seconds is more than the notice delay, so a notice scheduled by either reply would have
    // shown by now.
    advance(2.0);
    EXPECT_EQ(unbind.calls + rebind.calls, 0);
    EXPECT_FALSE(expiredFlagSet());
    EXPECT_EQ(noticeCount, 0);
}

}  // namespace
}  // namespace lumesca
