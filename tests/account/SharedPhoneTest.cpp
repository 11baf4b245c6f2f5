#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "foundation/AccountScope.h"
#include "foundation/SqliteDataManager.h"
#include "homeschool/NewMsgManager.h"
#include "platform/net/CurlTransport.h"
#include "platform/os/NotificationCenter.h"
#include "screens/MainDataModel.h"

namespace lumesca::test {
namespace {

// Passes every exchange on to libcurl but keeps the end of the next one of a command until release(): its
// reply is in, and reaches the API client only then, after whatever was asked meanwhile.
class SharedPhoneHoldingTransport final : public net::Transport {
  public:
    void holdNext(const std::string& command) {
        std::lock_guard lock(state_->mutex);
        state_->armed = "commandtype=" + command;
    }
    bool isHolding() const {
        std::lock_guard lock(state_->mutex);
        return !state_->held.empty();
    }
    void release() {
        std::vector<std::function<void()>> ends;
        {
            std::lock_guard lock(state_->mutex);
            ends.swap(state_->held);
        }
        for (auto& end : ends) {
            end();
        }
    }

    void start(net::TransportJob job) override {
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->armed.empty() && job.request->body.find(state_->armed) != std::string::npos) {
                state_->armed.clear();
                job.onFinished = [state = state_,
                                  finished = std::move(job.onFinished)](net::TransportResult result) {
                    std::lock_guard lock(state->mutex);
                    state->held.push_back(
                        [finished, result = std::move(result)]() mutable { finished(std::move(result)); });
                };
            }
        }
        curl_.start(std::move(job));
    }
    void abort(net::RequestId id) override { curl_.abort(id); }

  private:
    struct State {
        std::mutex mutex;  // guards the fields below
        std::string armed;
        std::vector<std::function<void()>> held;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    net::CurlTransport curl_;
};

// A teacher (5001) and a parent (6001) of class 31 take turns on one phone; the gateway names each
// request's account by the token it carries.
class SharedPhoneTest : public LoginFixture {
  protected:
    static constexpr const char* kTeacher = "5001";
    static constexpr const char* kParent = "6001";

    void SetUp() override {
        LoginFixture::SetUp();
        HttpConnctionManager::useTransportForTesting(transport);
        observer_ = os::NotificationCenter::defaultCenter().observe(
            kNewMsgNotification, [this](const os::Notification& note) { posted.push_back(note.userInfo); });
    }

    void TearDown() override {
        observer_.reset();
        gateway.forgetCommands();
        LoginFixture::TearDown();
    }

    // Logs the user in and waits until the login and the badge poll it starts have been answered.
    void logIn(const std::string& userId) {
        gateway.onCommand("loginNew", [userId](const ServerCall&) {
            return ServerReply::encrypted(loginReply(userId, nlohmann::json::array()));
        });
        gateway.onCommand("grouplistnew", [userId](const ServerCall&) {
            nlohmann::json reply = contactsReply();
            reply["list"][0]["memberlist"][0]["userid"] = userId;
            return ServerReply::encrypted(reply);
        });
        auto manager = LoginManager::parsingWithDictionary(
            {{"result", "1"}, {"teacher_statu", "1"}, {"parent_statu", "1"}, {"user_role", "1"}});
        const std::size_t postedBefore = posted.size();
        std::optional<bool> succeeded;
        manager->startLoginWithAccount_password_login_type_loginCompletion(
            "1380000" + userId, "secret-" + userId, LoginManager::kPasswordLogin,
            [&succeeded](bool success, const std::string&) { succeeded = success; });
        ASSERT_TRUE(waitUntil([&] { return succeeded.has_value(); }));
        ASSERT_TRUE(*succeeded);
        ASSERT_TRUE(waitUntil([&] { return posted.size() > postedBefore; }));
    }

    // What the logout screens do to the account's requests and its badge poll.
    static void logOut() {
        AccountScope::end();
        NewMsgManager::sharedInstance().endTimer();
    }

    // Lets the held reply reach the API client, then waits until a poll asked after it has been answered:
    // the client hands replies on in the order they came in, so the held one has been handled by then.
    void releaseHeldReply() {
        ASSERT_TRUE(waitUntil([&] { return transport->isHolding(); }));
        const std::size_t postedBefore = posted.size();
        transport->release();
        NewMsgManager::sharedInstance().GetNewMsgTurning();
        ASSERT_TRUE(waitUntil([&] { return posted.size() > postedBefore; }));
        posted.pop_back();
    }

    std::shared_ptr<SharedPhoneHoldingTransport> transport = std::make_shared<SharedPhoneHoldingTransport>();
    std::vector<nlohmann::json> posted;

  private:
    os::ObserverToken observer_;
};

TEST_F(SharedPhoneTest, HiddenClassGroupsAreOnlyEverTheLoggedInAccounts) {
    struct Case {
        const char* name;
        bool teacherAnswersLate;
        bool parentAnswers;
        nlohmann::json hiddenForParent;
    };
    const nlohmann::json teacherHidden = nlohmann::json::array({{{"class_id", "31"}}});
    const nlohmann::json parentHidden = nlohmann::json::array({{{"class_id", "32"}}});
    const Case cases[] = {
        {"the teacher's list comes late and the parent's request fails", true, false,
         nlohmann::json::array()},
        {"the teacher's list came in time and the parent's request fails", false, false,
         nlohmann::json::array()},
        {"the teacher's list comes after the parent's own", true, true, parentHidden},
    };
    for (const Case& turn : cases) {
        SCOPED_TRACE(turn.name);
        gateway.onCommand("getClassStatus", [teacherHidden, parentHidden,
                                             parentAnswers = turn.parentAnswers](const ServerCall& call) {
            if (call.token() == std::string("tok-") + kTeacher) {
                return ServerReply::encrypted({{"result", "1"}, {"list", teacherHidden}});
            }
            return parentAnswers ? ServerReply::encrypted({{"result", "1"}, {"list", parentHidden}})
                                 : ServerReply::httpError(500);
        });
        if (turn.teacherAnswersLate) {
            transport->holdNext("getClassStatus");
        }
        logIn(kTeacher);
        if (!turn.teacherAnswersLate) {
            ASSERT_TRUE(
                waitUntil([&] { return MainDataModel::sharedInstance().arrHideGroup() == teacherHidden; }));
        }
        logOut();
        EXPECT_EQ(MainDataModel::sharedInstance().arrHideGroup(), nlohmann::json::array())
            << "logged out, nobody's classes are hidden";

        logIn(kParent);
        if (turn.parentAnswers) {
            ASSERT_TRUE(
                waitUntil([&] { return MainDataModel::sharedInstance().arrHideGroup() == parentHidden; }));
        }
        if (turn.teacherAnswersLate) {
            releaseHeldReply();
        }
        EXPECT_EQ(MainDataModel::sharedInstance().arrHideGroup(), turn.hiddenForParent);
        logOut();
    }
}

TEST_F(SharedPhoneTest, AMarkAnsweredAfterTheSwitchNeitherClearsNorStoresForTheNextAccount) {
    logIn(kParent);
    // The parent opens the inbox; its mark is answered only after the teacher has logged in.
    transport->holdNext("getNewNotice");
    NewMsgManager::sharedInstance().refreshNewMsg_ClassId("1", "31");
    logOut();
    logIn(kTeacher);
    ASSERT_EQ(posted.back()["list"][0]["num"], 2) << "the teacher's badge shows";

    posted.clear();
    releaseHeldReply();
    EXPECT_TRUE(posted.empty()) << "the teacher's badge stays";
    EXPECT_FALSE(SqliteDataManager::sharedInstance().getNewMsg_ClassId("1", "31"))
        << "nothing is marked seen for the teacher";
}

TEST_F(SharedPhoneTest, APollAnsweredAfterTheSwitchIsNotShownToTheNextAccount) {
    // Each account's badge counts what is its own: seven for the teacher, two for the parent.
    gateway.onCommand("getNewNotice", [](const ServerCall& call) {
        const int count = call.token() == std::string("tok-") + kTeacher ? 7 : 2;
        return ServerReply::encrypted(
            {{"result", "1"},
             {"list",
              nlohmann::json::array({{{"id", "130"}, {"classid", "31"}, {"type", "1"}, {"num", count}}})}});
    });
    const auto shows = [this](int count) {
        return std::any_of(posted.begin(), posted.end(),
                           [count](const nlohmann::json& badge) { return badge["list"][0]["num"] == count; });
    };
    logIn(kTeacher);
    // The teacher's next poll is answered only after the parent has logged in.
    transport->holdNext("getNewNotice");
    NewMsgManager::sharedInstance().GetNewMsgTurning();
    logOut();
    logIn(kParent);

    // The held answer reaches the client before the parent's own next poll is even asked, so once the
    // parent's answer shows, the teacher's has been handled.
    posted.clear();
    ASSERT_TRUE(waitUntil([&] { return transport->isHolding(); }));
    transport->release();
    NewMsgManager::sharedInstance().GetNewMsgTurning();
    ASSERT_TRUE(waitUntil([&] { return shows(2); }));
    EXPECT_FALSE(shows(7)) << "the teacher's count is not shown to the parent";
}

}  // namespace
}  // namespace lumesca::test
