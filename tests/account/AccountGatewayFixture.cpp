/*
 * Gives the account tests a logged-out start on loopback servers, and helpers that log in, run
 * whole screen flows and look at what was sent or stored. SetUp points the shared configuration at
 * the test servers and resets the shared managers; TearDown resets them again and reloads the
 * configuration. logInAs writes a login straight into the stores, while logInThroughTheServer and
 * runEarlierFlow first set the gateway's answers and then drive the real code. Waiting goes
 * through waitUntil, which runs the main loop so that replies can be delivered.
 */
#include "AccountGatewayFixture.h"

#include <algorithm>
#include <optional>

#include "account/GetPasswordViewController.h"
#include "account/LoginButton.h"
#include "account/LoginManager.h"
#include "account/LoginTextView.h"
#include "account/RegisterModel.h"
#include "account/RegisterNewController.h"
#include "account/UnansweredRegistrations.h"
#include "account/SkolvaProviceHelper.h"
#include "api/HttpConnctionManager.h"
#include "foundation/AccountScope.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "support/RealTimeWait.h"
#include "support/SecretWalk.h"
#include "support/UiDriver.h"

namespace lumesca::test {

void AccountGatewayFixture::SetUp() {
    UiFixture::SetUp();
    // As a fresh run: nobody is logged in until a test logs someone in.
    AccountScope::end();
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    RegisterModel::resetForTesting();
    UnansweredRegistrations::resetForTesting();
    SkolvaProviceHelper::shareHelper().resetForTesting();
}

void AccountGatewayFixture::TearDown() {
    // The message manager is a shared instance, so its timer is ended here rather than left to run
    // into the next test.
    NewMsgManager::sharedInstance().endTimer();
    SqliteDataManager::resetSharedInstance();
    HttpConnctionManager::resetForTesting();
    RegisterModel::resetForTesting();
    UnansweredRegistrations::resetForTesting();
    SkolvaProviceHelper::shareHelper().resetForTesting();
    // Drops the server settings that SetUp merged into the shared configuration.
    Config::shared().reload();
    UiFixture::TearDown();
}

// Stores the login without any request, so gateway call counts stay untouched. The token follows
// from the user id: "1001" gives "token-1001", which a test can expect in a later call. A failed
// ASSERT leaves only this helper, not the test that called it.
void AccountGatewayFixture::logInAs(const std::string& account, const std::string& userId) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", userId}, {"token", "token-" + userId}, {"userType", "2"}}));
    GlobalData::saveToDisk_forKey("token-" + userId, GlobalData::kTokenKey);
    os::UserDefaults::standard()->setObject("account", account);
    // Comes last, when the record, the token and the account name of the new login are all stored.
    AccountScope::endForLogin();
}

void AccountGatewayFixture::logInThroughTheServer(const std::string& account, const std::string& userId) {
    // The answer must be in place before the login starts. Here the user type is a number, whereas
    // logInAs stores it as a string.
    answerOnGateway("loginNew", {{"result", "1"},
                                 {"data",
                                  {{"userId", userId},
                                   {"token", "token-" + userId},
                                   {"userType", 3},
                                   {"userName", "李四"},
                                   {"studentData", nlohmann::json::array()}}}});
    const auto manager = LoginManager::parsingWithDictionary(
        {{"result", "1"}, {"parent_statu", "1"}, {"user_role", "3"}});
    // Shared with the completion, which outlives this call when the login never ends.
    const auto succeeded = std::make_shared<std::optional<bool>>();
    manager->startLoginWithAccount_password_login_type_loginCompletion(
        account, "secret-pw1", LoginManager::kPasswordLogin,
        [succeeded](bool success, const std::string&) { *succeeded = success; });
    ASSERT_TRUE(waitUntil([&] { return succeeded->has_value(); }));
    // The first star reaches the shared optional and the second its value, which exists because
    // the wait above has succeeded.
    ASSERT_TRUE(**succeeded);
}

void AccountGatewayFixture::runEarlierFlow(EarlierFlow flow, ui::NavigationController& navigation,
                                           UiDriver& driver, const std::string& number) {
    // Remembered before the push, since coming back to this very screen is how the end of either
    // flow is recognised.
    const auto start = navigation.topViewController();
    switch (flow) {
        case EarlierFlow::Registration: {
            answerOnGateway("registerNew", {{"result", "1"}});
            const auto screen = ui::make<RegisterNewController>();
            screen->setPhoneNum(number);
            navigation.pushViewController(screen, false);
            screen->codeView()->setText("123456");
            screen->passwordView()->setText("Chosen#Pass1");
            ASSERT_TRUE(driver.tap(screen->registerButton()));
            // The order offer comes up only after the registration has been answered, so the loop
            // runs until its decline button can be found.
            ASSERT_TRUE(waitUntil([&] { return driver.findByText("暂不") != nullptr; }));
            ASSERT_TRUE(driver.tapText("暂不"));
            break;
        }
        case EarlierFlow::PasswordRecovery: {
            // Recovery makes two requests, one to check the code and one to set the password, so
            // both answers are prepared before the first tap.
            answerOnGateway("checkSMSCode", {{"result", "1"}});
            answerOnGateway("resetPassword", {{"result", "1"}});
            const auto screen = ui::make<GetPasswordViewController>();
            screen->setDefaultPhone(number);
            navigation.pushViewController(screen, false);
            ASSERT_TRUE(driver.type(screen->codeView()->textField(), "4321"));
            ASSERT_TRUE(driver.tapText("下一步"));
            // The same screen turns to its second step once the code is accepted; the new password
            // is filled in only then.
            ASSERT_TRUE(waitUntil([&] { return screen->isSettingNewPwd(); }));
            screen->passwordView()->setText("Fresh-Secret9");
            ASSERT_TRUE(driver.tapText("确定"));
            break;
        }
    }
    ASSERT_TRUE(waitUntil([&] { return navigation.topViewController() == start; }));
    // A registration ends on the road back to the login screen, which forgets the flow's number once the
    // login screen has taken it into its form; a password recovery comes back holding it.
    ASSERT_EQ(RegisterModel::shared().account(), flow == EarlierFlow::Registration ? "" : number);
}

void AccountGatewayFixture::answerOnGateway(const std::string& command, const nlohmann::json& body) {
    // The body is copied into the handler, which runs after this call has returned and the
    // caller's temporary is gone.
    servers.gateway.onCommand(command, [body](const ServerCall&) { return ServerReply::encrypted(body); });
}

bool AccountGatewayFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

std::size_t AccountGatewayFixture::gatewayCalls(const std::string& command) const {
    std::size_t count = 0;
    for (const auto& call : servers.gateway.calls()) {
        count += call.command == command ? 1 : 0;
    }
    return count;
}

// The count is a total, not a number of new calls: a test that has already seen two must wait for
// 3 to catch the next.
bool AccountGatewayFixture::waitForGatewayCalls(const std::string& command, std::size_t count) {
    return waitUntil([&] { return gatewayCalls(command) >= count; });
}

std::vector<std::string> AccountGatewayFixture::filesHolding(const std::string& text) const {
    std::vector<std::string> found;
    for (const auto& finding : walkSandboxForSecrets(home(), SecretWalk{{{"the text", text}}, {}})) {
        // A file with several findings is listed once, at the place of its first.
        if (std::ranges::find(found, finding.file.string()) == found.end()) {
            found.push_back(finding.file.string());
        }
    }
    return found;
}

}  // namespace lumesca::test
