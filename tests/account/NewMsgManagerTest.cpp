/*
 * Checks how the badge counters are requested, stored and posted, by running the manager against
 * the loopback gateway. Setup logs a teacher in and discards the posting that login causes, so a
 * test counts from zero. A mark or a poll then sends "getNewNotice" to the gateway, and counters
 * in the reply come back as a notification that the fixture collects. Tests wait on that list or
 * on the gateway's call count before they compare request, posting and stored row.
 */
#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "account/LoginManager.h"
#include "foundation/SqliteDataManager.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"

namespace lumesca::test {
namespace {

// The badge counters after a teacher of class 31 has logged in and the login's own poll has been answered.
class NewMsgManagerTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // Subscribed before the login starts, because the login's own poll posts as well and SetUp
        // waits for that posting.
        observer_ = os::NotificationCenter::defaultCenter().observe(
            kNewMsgNotification, [this](const os::Notification& note) { posted.push_back(note.userInfo); });
        auto manager = LoginManager::parsingWithDictionary(
            {{"result", "1"}, {"teacher_statu", "1"}, {"parent_statu", "6"}, {"user_role", "1"}});
        bool done = false;
        manager->startLoginWithAccount_password_login_type_loginCompletion(
            "13800000001", "secret-pw1", LoginManager::kPasswordLogin,
            [&done](bool, const std::string&) { done = true; });
        // Completion alone is not enough: the poll's posting could still arrive after the clear
        // and shift the indexes the tests use.
        ASSERT_TRUE(waitUntil([&] { return done && posted.size() == 1; }));
        posted.clear();
    }

    void TearDown() override {
        observer_.reset();
        LoginFixture::TearDown();
    }

    void answerNotices(const nlohmann::json& reply) {
        gateway.onCommand("getNewNotice",
                          [reply](const ServerCall&) { return ServerReply::encrypted(reply); });
    }

    // The counters the last "getNewNotice" asked about.
    nlohmann::json lastNoticeSent() const {
        // No call gives JSON null, and so does a call without the field, because the text "null"
        // is parsed. A comparison then fails instead of throwing.
        const auto call = gateway.lastCall("getNewNotice");
        return call ? nlohmann::json::parse(call->field("last_notice").value_or("null")) : nullptr;
    }

    std::size_t noticeCalls() const {
        std::size_t count = 0;
        for (const auto& call : gateway.calls()) {
            count += call.command == "getNewNotice" ? 1 : 0;
        }
        return count;
    }

    std::vector<nlohmann::json> posted;

  private:
    os::ObserverToken observer_;
};

TEST_F(NewMsgManagerTest, AMarkStoresTheNewestIdClearsTheBadgeAndTheNextPollSendsAllThreeTypes) {
    auto& badges = NewMsgManager::sharedInstance();
    // Nothing is stored yet, so the mark asks from "0"; the reply's 130 is then stored and posted
    // with num 0.
    badges.refreshNewMsg_ClassId("1", "31");
    ASSERT_TRUE(waitUntil([&] { return posted.size() == 1; }));
    EXPECT_EQ(lastNoticeSent(),
              nlohmann::json::parse(R"({"last_notice":[{"type":"1","id":"0","classid":"31"}]})"));
    EXPECT_EQ(posted[0],
              nlohmann::json::parse(R"({"list":[{"id":"130","classid":"31","type":"1","num":0}]})"));
    const auto stored = SqliteDataManager::sharedInstance().getNewMsg_ClassId("1", "31");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->strId, "130");

    // A second mark sends the id it stored.
    badges.refreshNewMsg_ClassId("1", "31");
    ASSERT_TRUE(waitUntil([&] { return posted.size() == 2; }));
    EXPECT_EQ(lastNoticeSent(),
              nlohmann::json::parse(R"({"last_notice":[{"type":"1","id":"130","classid":"31"}]})"));

    badges.GetNewMsgTurning();
    ASSERT_TRUE(waitUntil([&] { return posted.size() == 3; }));
    EXPECT_EQ(lastNoticeSent(), nlohmann::json::parse(R"({"last_notice":[
        {"type":"1","id":"130","classid":"31"},
        {"type":"2","id":"0","classid":"31"},
        {"type":"3","id":"0","classid":"31"}]})"));
    EXPECT_EQ(posted[2]["list"][0]["num"], 2);
}

TEST_F(NewMsgManagerTest, RepliesWithoutCountersPostAndStoreNothing) {
    struct Case {
        const char* name;
        nlohmann::json reply;
    };
    // The refused reply still carries a list, so a posting would appear if the list were read
    // without regard to the result.
    const Case cases[] = {
        {"empty list", {{"result", "1"}, {"list", nlohmann::json::array()}}},
        {"no list", {{"result", "1"}}},
        {"refused",
         {{"result", "0"}, {"ret", "1"}, {"list", {{{"id", "9"}, {"classid", "31"}, {"type", "1"}}}}}},
    };
    auto& badges = NewMsgManager::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerNotices(c.reply);
        // Calls pile up from the login and earlier cases, so the wait is relative: one mark and
        // one poll give before + 2.
        const std::size_t before = noticeCalls();
        badges.refreshNewMsg_ClassId("2", "31");
        badges.GetNewMsgTurning();
        ASSERT_TRUE(waitUntil([&] { return noticeCalls() == before + 2; }));
        // The wait above ends when the gateway has the requests; this runs work already queued on
        // the main loop, so a wrong posting can show.
        os::RunLoop::main().runPending();
        EXPECT_TRUE(posted.empty());
        EXPECT_FALSE(SqliteDataManager::sharedInstance().getNewMsg_ClassId("2", "31"));
    }
}

}  // namespace
}  // namespace lumesca::test
