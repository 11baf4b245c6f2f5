#include "MainTabBarFixture.h"

#include "api/HttpConnctionManager.h"
#include "campaigns/MainEventManager.h"
#include "foundation/AccountScope.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "frame/SideslipViewController.h"
#include "frame/XTNavigationController.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/Bundle.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// Every screen the frame makes by class name and that no library of the client provides yet.
const std::vector<std::string> kTabRootFixtureStandIns{"MainViewController",
                                                       "MainParentViewController",
                                                       "ChatListViewController",
                                                       "ContactViewController",
                                                       "ApplicationViewController",
                                                       "MyViewComtroller",
                                                       "LatticeContentInfoViewController",
                                                       "LatticeContentTipViewController"};

TabRootChatStandIn* installedTabRootChat = nullptr;

}  // namespace

void MainTabBarFixture::SetUp() {
    UiFixture::SetUp();
    // As a fresh run: nobody is logged in until a test logs someone in. That end is the earlier test's, not
    // one the chat stand-in counts for this one.
    AccountScope::end();
    chat->logouts = 0;
    // Points the client at this fixture's servers and stays in force until TearDown resets it.
    config_.emplace(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    NewMsgManager::sharedInstance().endTimer();
    MainEventManager::resetForTesting();
    os::Bundle::main().setBuild(kInstalledBuild);

    // Set before the accessor is installed, because the accessor dereferences it without a check.
    installedTabRootChat = chat.get();
    IMServerManagerInterface::installSharedInstance(
        []() -> IMServerManagerInterface& { return *installedTabRootChat; });
    registerStandIns(kTabRootFixtureStandIns);

    answerOnGateway("uploadversion",
                    versionReply({{"versionCode", kInstalledBuild}, {"url", kSameVersionUrl}}));
    answerOnGateway("push_login", {{"result", "1"}});
}

void MainTabBarFixture::TearDown() {
    driver.setRoot(nullptr);
    runPending();
    standIns_.clear();
    made_.clear();
    // The accessor is taken out before its pointer is cleared, so it can never dereference null.
    IMServerManagerInterface::installSharedInstance(nullptr);
    installedTabRootChat = nullptr;
    MainEventManager::resetForTesting();
    NewMsgManager::sharedInstance().endTimer();
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    config_.reset();
    UiFixture::TearDown();
}

void MainTabBarFixture::storeLogin(const std::string& role, const std::string& userId) {
    // The token is derived from the user id, for example "token-5001", and the same text is saved
    // again under the token key below. The role is also stored twice, in the record and in the
    // user defaults.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", userId}, {"token", "token-" + userId}, {"userType", role}, {"userName", "王老师"}}));
    GlobalData::saveToDisk_forKey("token-" + userId, GlobalData::kTokenKey);
    os::UserDefaults::standard()->setObject("KEY_LOGIN_ROLE", role);
}

void MainTabBarFixture::answerOnGateway(const std::string& command, const nlohmann::json& body) {
    // The body is captured by value because the handler answers requests long after this call has
    // returned.
    servers.gateway.onCommand(command, [body](const ServerCall&) { return ServerReply::encrypted(body); });
}

nlohmann::json MainTabBarFixture::versionReply(const nlohmann::json& data) {
    return {{"result", "1"}, {"data", data}};
}

void MainTabBarFixture::registerStandIns(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        // The factory captures this and adds to made_, so a registration must not outlive the
        // fixture; TearDown clears them.
        standIns_.push_back(std::make_unique<ScopedClassRegistration>(name, [this, name] {
            auto screen = ui::make<TabRootScreenStandIn>(name);
            // Keeps the screen alive after the frame lets go of it, so a test can still read what
            // it was handed.
            made_[name].push_back(screen);
            return std::static_pointer_cast<ui::Object>(screen);
        }));
    }
}

std::vector<std::shared_ptr<TabRootScreenStandIn>> MainTabBarFixture::made(const std::string& name) const {
    const auto found = made_.find(name);
    // A name under which nothing was made gives an empty list, not an error.
    return found == made_.end() ? std::vector<std::shared_ptr<TabRootScreenStandIn>>{} : found->second;
}

bool MainTabBarFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

std::size_t MainTabBarFixture::gatewayCalls(const std::string& command) const {
    std::size_t count = 0;
    for (const auto& call : servers.gateway.calls()) {
        count += call.command == command ? 1 : 0;
    }
    return count;
}

bool MainTabBarFixture::waitForGatewayCalls(const std::string& command, std::size_t count) {
    // Compares with the total since the servers started, not with new calls only. At least is
    // enough, as several calls may arrive between two checks.
    return waitUntil([&] { return gatewayCalls(command) >= count; });
}

MainTabBarFixture::ShownContainer MainTabBarFixture::showSideslipContainer() {
    auto root = ui::make<XTNavigationController>(ui::make<ui::ViewController>());
    driver.setRoot(root);
    auto& registry = ui::ClassRegistry::shared();
    auto container = registry.create<SideslipViewController>("SideslipViewController");
    // The tab root is handed over before the push, so the container already has its main page when
    // it is shown.
    container->setMainViewController(registry.createController("MainTabBarViewController"));
    root->pushViewController(container, false);
    runPending();
    return {std::move(root), std::move(container)};
}

}  // namespace lumesca::test
