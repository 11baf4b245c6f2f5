/*
 * Resets the process-wide singletons around each login test and scripts the gateway's default
 * replies. The replies agree with one another: user 5001 is a member of class 31, which the status
 * and notice replies name too. A test changes one step of the login by registering another handler
 * for that command after SetUp has run.
 */
#include "LoginFixture.h"

#include "api/HttpConnctionManager.h"
#include "foundation/AccountScope.h"
#include "foundation/SqliteDataManager.h"
#include "homeschool/NewMsgManager.h"
#include "screens/MainDataModel.h"
#include "support/RealTimeWait.h"
#include "support/SecretWalk.h"

namespace lumesca::test {

void LoginFixture::SetUp() {
    SandboxClockFixture::SetUp();
    // As a fresh run: nobody is logged in until a test logs someone in.
    AccountScope::end();
    // The patched configuration is in place before the connection manager is reset here, and
    // TearDown drops it only after resetting that manager again.
    config_.emplace(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    NewMsgManager::sharedInstance().endTimer();
    // Starts empty, so a "31" seen later must come from the class status reply of the current
    // test.
    MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array());

    gateway.onCommand("loginNew", [](const ServerCall&) {
        return ServerReply::encrypted(
            loginReply("5001", nlohmann::json::array({{{"id", "77"}, {"name", "小明"}}})));
    });
    gateway.onCommand("grouplistnew",
                      [](const ServerCall&) { return ServerReply::encrypted(contactsReply()); });
    gateway.onCommand("getClassStatus", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"list", nlohmann::json::array({"31"})}});
    });
    gateway.onCommand("getNewNotice", [](const ServerCall&) {
        return ServerReply::encrypted(
            {{"result", "1"},
             {"list",
              nlohmann::json::array({{{"id", "130"}, {"classid", "31"}, {"type", "1"}, {"num", 2}}})}});
    });
}

void LoginFixture::TearDown() {
    // The poll timer stops first, while the server configuration and the sandbox still exist; the
    // base fixture goes last.
    NewMsgManager::sharedInstance().endTimer();
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    config_.reset();
    SandboxClockFixture::TearDown();
}

// The token is derived from the id, so "5001" gives "tok-5001" and two users get different tokens.
nlohmann::json LoginFixture::loginReply(const std::string& userId, const nlohmann::json& children) {
    return {{"result", "1"},
            {"schoolType", 2},
            {"data",
             {{"userId", userId},
              {"token", "tok-" + userId},
              {"orgin", 0},
              {"userType", 1},
              {"userName", "王老师"},
              {"studentData", children}}}};
}

// The class id is a number here but text in the status and notice replies.
nlohmann::json LoginFixture::contactsReply() {
    return {{"result", "1"},
            {"has_shortdn", "1"},
            {"list", nlohmann::json::array(
                         {{{"classid", 31},
                           {"name", "一年级1班"},
                           {"school_name", "实验小学"},
                           {"role", "1"},
                           {"memberlist",
                            nlohmann::json::array({{{"userid", "5001"}, {"type", "2"}, {"name", "王老师"}},
                                                   {{"userid", "9"}, {"type", "1"}, {"name", "张三"}}})}}})}};
}

bool LoginFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

bool LoginFixture::sandboxContains(const std::string& secret) const {
    return !walkSandboxForSecrets(home(), SecretWalk{{{"the secret", secret}}, {}}).empty();
}

}  // namespace lumesca::test
