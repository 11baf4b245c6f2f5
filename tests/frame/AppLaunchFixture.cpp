#include "AppLaunchFixture.h"

#include "api/HttpConnctionManager.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/ServerManager.h"
#include "foundation/SqliteDataManager.h"
#include "platform/net/HttpClient.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/WeChatApi.h"
#include "screens/NewsDetailSharedResponder.h"
#include "screens/WebUserAgent.h"
#include "support/RealTimeWait.h"
#include "vtrexpress/VTREQueueFile.h"
#include "vtrexpress/VTRExpressService.h"

namespace lumesca::test {
namespace {

// The emoji holder is shared by the whole process, so tables left by one test would make the next
// launch look as if it had loaded them.
void forgetEmojiTables() {
    auto& emoji = InputContentInChatViewManger::sharedInstance();
    emoji.clearInputConten();
    emoji.setGlobal_TopicEmoji(std::nullopt);
    emoji.setGlobal_WebEmoji(std::nullopt);
}

// The database counts as open when its file exists in the sandbox's documents folder, and an emoji
// table that is not set counts as size 0.
LaunchSnapshot snapshotNow() {
    LaunchSnapshot snapshot;
    snapshot.userAgent = os::UserDefaults::standard()->stringForKey(WebUserAgent::kDefaultsKey);
    snapshot.serverEnvironment = ServerManager::Edu_Get_Server();
    snapshot.databaseOpen = std::filesystem::exists(os::Sandbox::documents() / "v1lumesca.db");
    const auto& emoji = InputContentInChatViewManger::sharedInstance();
    snapshot.topicEmoji = emoji.Global_TopicEmoji() ? emoji.Global_TopicEmoji()->size() : 0;
    snapshot.webEmoji = emoji.Global_WebEmoji() ? emoji.Global_WebEmoji()->size() : 0;
    snapshot.analyticsStarted = sdk::Analytics::shared().isStarted();
    snapshot.weChatRegistered = !sdk::WeChatApi::shared().registeredAppId().empty();
    return snapshot;
}

nlohmann::json serversAt(const std::string& statisticsCollector) {
    return {{"servers", {{"terminalGateway", "gw.test:8080"}, {"statisticsCollector", statisticsCollector}}}};
}

}  // namespace

// The one instance lasts across tests, which is why SetUp puts its logout counter back to 0.
ChatManagerStandIn& ChatManagerStandIn::shared() {
    static ChatManagerStandIn instance;
    return instance;
}

void AppLaunchFixture::SetUp() {
    UiFixture::SetUp();
    SqliteDataManager::resetSharedInstance();
    forgetEmojiTables();
    // Nothing listens on port 1: the statistics give up at once.
    config_.emplace(serversAt("127.0.0.1:1"));
    scriptServer->setHandler([](const net::HttpRequest&) {
        return net::HttpResponse::failure(net::HttpErrorKind::Connection, "no network");
    });
    HttpConnctionManager::useTransportForTesting(gateway);
    ChatManagerStandIn::shared().logouts = 0;
    IMServerManagerInterface::installSharedInstance(
        []() -> IMServerManagerInterface& { return ChatManagerStandIn::shared(); });
    // The factory captures this fixture, so TearDown has to drop the registration while the
    // fixture still exists.
    login_.emplace(AppDelegate::kLoginScreenClass, [this] {
        atLoginScreen = snapshotNow();
        loginScreen = ui::make<LoginScreenStandIn>();
        return std::static_pointer_cast<ui::Object>(loginScreen);
    });
}

void AppLaunchFixture::TearDown() {
    // The statistics SDK's uploads must end while their collector and sandbox still exist.
    waitUntil([] { return vtre::VTRExpressService::isIdle(); });
    login_.reset();
    IMServerManagerInterface::installSharedInstance(nullptr);
    NewsDetailSharedResponder::install(nullptr);
    delegate.reset();
    UiFixture::TearDown();
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    forgetEmojiTables();
    config_.reset();
}

// A failed assertion here returns only from this helper, and the calling test runs on.
void AppLaunchFixture::launch(const nlohmann::json& options) {
    delegate = std::make_shared<AppDelegate>(std::make_shared<net::HttpClient>(scriptServer));
    application().setDelegate(delegate);
    ASSERT_TRUE(application().deliverLaunch(options));
}

// The collector has to exist first, because its address goes into the new configuration. The
// gateway is repeated since the whole configuration is replaced. A second call destroys the
// collector that an earlier reference points to.
StatisticsCollector& AppLaunchFixture::useStatisticsCollector() {
    collector_.emplace();
    config_.reset();
    config_.emplace(nlohmann::json{
        {"servers",
         {{"terminalGateway", "gw.test:8080"}, {"statisticsCollector", collector_->hostAndPort()}}}});
    return *collector_;
}

bool AppLaunchFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

}  // namespace lumesca::test
