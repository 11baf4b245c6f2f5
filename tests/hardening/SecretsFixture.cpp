/*
 * Runs real logins and logouts against a scripted gateway and then walks the sandbox for what they
 * stored. The login counter ties the parts together: logIn raises it, the gateway's login reply
 * makes its token from it, and walk lists the token of every login so far. SetUp and TearDown both
 * reset the shared connection and database managers, so no state of theirs passes from one test to
 * the next.
 */
#include "SecretsFixture.h"

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "foundation/Logging.h"
#include "foundation/SqliteDataManager.h"
#include "frame/SideslipViewController.h"
#include "homeschool/NewMsgManager.h"
#include "platform/ui/ClassRegistry.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void SecretsFixture::SetUp() {
    UiFixture::SetUp();
    // The loopback addresses are in place before the managers are reset, so managers created
    // afterwards find them.
    config_.emplace(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    // The log files start as at launch, so what the session logs is walked too.
    ASSERT_TRUE(Logging::setUp());

    auto& gateway = servers.gateway;
    // The counter is read when a request arrives, not when the handler is registered, so each
    // login is answered with its own token.
    gateway.onCommand("loginNew", [this](const ServerCall&) {
        const nlohmann::json data = {{"userId", kUserId},    {"token", sessionToken(logins_)},
                                     {"orgin", 0},           {"userType", 1},
                                     {"userName", kUserName}, {"studentData", nlohmann::json::array()}};
        return ServerReply::encrypted({{"result", "1"}, {"schoolType", 2}, {"data", data}});
    });
    gateway.onCommand("grouplistnew", [](const ServerCall&) {
        const nlohmann::json members = nlohmann::json::array(
            {{{"userid", kUserId}, {"type", "2"}, {"name", kUserName}, {"dn", kAccount}},
             {{"userid", "77"}, {"type", "1"}, {"name", "钱家长"}, {"dn", "13900000077"}}});
        return ServerReply::encrypted(
            {{"result", "1"},
             {"has_shortdn", "1"},
             {"list", nlohmann::json::array({{{"classid", 41},
                                              {"name", "二年级3班"},
                                              {"school_name", "实验小学"},
                                              {"role", "1"},
                                              {"memberlist", members}}})}});
    });
    // The status list names the same class, 41, that the group list above hands out.
    gateway.onCommand("getClassStatus", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"list", nlohmann::json::array({"41"})}});
    });
    gateway.onCommand("getNewNotice", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"list", nlohmann::json::array()}});
    });
}

void SecretsFixture::TearDown() {
    // The timer ends first, so that it cannot fire into managers that are being reset.
    NewMsgManager::sharedInstance().endTimer();
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    config_.reset();
    UiFixture::TearDown();
}

bool SecretsFixture::logIn(const std::string& typed, const std::string& type) {
    // Raised before the request goes out, because the reply is built from it: the first login gets
    // token 1, not 0. A login that fails counts too.
    ++logins_;
    const auto manager = LoginManager::parsingWithDictionary(
        {{"result", "1"}, {"teacher_statu", "1"}, {"parent_statu", "6"}, {"user_role", "1"}, {"cityid", "0"}});
    // Empty means that no completion has come yet. The result is therefore false both when the
    // wait gives up and when the login itself reports failure.
    std::optional<bool> succeeded;
    manager->startLoginWithAccount_password_login_type_loginCompletion(
        kAccount, typed, type, [&succeeded](bool success, const std::string&) { succeeded = success; });
    return runMainLoopUntil([&succeeded] { return succeeded.has_value(); }) && *succeeded;
}

void SecretsFixture::logOut() {
    const auto container = ui::ClassRegistry::shared().create<SideslipViewController>("SideslipViewController");
    ASSERT_TRUE(container);
    container->logoutToLoginView();
}

std::vector<SecretFinding> SecretsFixture::walk(const std::vector<Secret>& secrets) const {
    SecretWalk what{secrets, {kAccount, kUserName}};
    // After two logins this adds tokens 1 and 2. A token the caller also lists as a secret is then
    // checked under both rules.
    for (int login = 1; login <= logins_; ++login) {
        what.accountData.push_back(sessionToken(login));
    }
    return walkSandboxForSecrets(home(), what);
}

}  // namespace lumesca::test
