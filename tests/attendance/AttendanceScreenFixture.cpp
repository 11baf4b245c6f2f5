/*
 * Prepares a logged-in parent and a navigation stack for the attendance tests, and gives them
 * helpers to script, count and await gateway calls. SetUp points the configuration at the loopback
 * servers before it builds the UI, and TearDown takes the UI down before it restores the
 * configuration.
 */
#include "AttendanceScreenFixture.h"

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void AttendanceScreenFixture::SetUp() {
    UiFixture::SetUp();
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    NewMsgManager::sharedInstance().endTimer();
    // The plist, the saved token and the stored role describe one user and have to agree. If the
    // write fails, ASSERT_TRUE leaves SetUp before the navigation stack exists, and the test body
    // is not run.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "5001"}, {"token", "token-5001"}, {"userType", "3"}}));
    GlobalData::saveToDisk_forKey("token-5001", GlobalData::kTokenKey);
    os::UserDefaults::standard()->setObject("KEY_LOGIN_ROLE", "3");
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "7001");
    opener = ui::make<ui::ViewController>();
    navigation = ui::make<ui::NavigationController>(opener);
    driver.setRoot(navigation);
}

void AttendanceScreenFixture::TearDown() {
    // The screens go first and their pending work is run while the loopback configuration still
    // applies.
    driver.setRoot(nullptr);
    runPending();
    NewMsgManager::sharedInstance().endTimer();
    HttpConnctionManager::resetForTesting();
    Config::shared().reload();
    UiFixture::TearDown();
}

void AttendanceScreenFixture::answerOnGateway(const std::string& command, const nlohmann::json& body) {
    // The body is captured by copy because the handler outlives this call.
    servers.gateway.onCommand(command, [body](const ServerCall&) { return ServerReply::encrypted(body); });
}

std::size_t AttendanceScreenFixture::gatewayCalls(const std::string& command) const {
    std::size_t count = 0;
    for (const auto& call : servers.gateway.calls()) {
        count += call.command == command ? 1 : 0;
    }
    return count;
}

bool AttendanceScreenFixture::waitForGatewayCalls(const std::string& command, std::size_t count) {
    // Satisfied by more calls than asked for, so a test that needs an exact number compares
    // gatewayCalls itself.
    return waitUntil([&] { return gatewayCalls(command) >= count; });
}

bool AttendanceScreenFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

void AttendanceScreenFixture::show(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(screen, false);
    runPending();
}

}  // namespace lumesca::test
