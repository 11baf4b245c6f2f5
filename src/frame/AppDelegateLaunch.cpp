#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "foundation/AccountScope.h"
#include "foundation/Config.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/Log.h"
#include "foundation/Logging.h"
#include "foundation/ServerEndpoints.h"
#include "foundation/ServerManager.h"
#include "foundation/sqliteADO.h"
#include "frame/AppDelegate.h"
#include "frame/DocumentLogFolder.h"
#include "frame/HotPatchLoader.h"
#include "frame/SystemLog.h"
#include "frame/XTNavigationController.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetworkActivity.h"
#include "platform/os/Bundle.h"
#include "platform/os/PartFiles.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/CallCenter.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "screens/WebUserAgent.h"
#include "vtrexpress/VTRExpressService.h"

namespace lumesca {
namespace {

std::optional<nlohmann::ordered_json> shippedPropertyList(std::string_view name) {
    const auto path = os::Bundle::main().resourcePath(name, "plist");
    if (!path) {
        LOG_ERROR("the bundle holds no {}.plist", name);
        return std::nullopt;
    }
    auto list = os::PropertyList::readFile(*path);
    if (!list) {
        LOG_ERROR("{} is not a readable property list", path->string());
    }
    return list;
}

// "host:port" of the statistics collector as the configuration names it; empty for the SDK's own.
std::string statisticsCollectorHost() {
    const auto endpoint = serverEndpoint(ServerRole::StatisticsCollector);
    if (!endpoint) {
        return {};
    }
    if (endpoint->host.find(':') != std::string::npos) {
        return fmt::format("[{}]:{}", endpoint->host, endpoint->port);
    }
    return fmt::format("{}:{}", endpoint->host, endpoint->port);
}

}  // namespace

// The launch sequence. Its order matters: a push the app was launched from is handled before the server
// environment is chosen and before the window exists, and the login screen is made only once the database,
// the emoji tables and the statistics SDK are in place.
bool AppDelegate::didFinishLaunchingWithOptions(ui::Application& application, const nlohmann::json& options) {
    LOG_DEBUG("{}", os::Sandbox::home().string());
    // Before anything writes: what the writes a kill or a crash of the last run cut short left behind.
    os::sweepLeftoverTemporaries(os::Sandbox::home());
    WebUserAgent::registerDefault();
    loadHotPatch();
    handleLaunchPush(options);
    ServerManager::Edu_Set_Server(kServerEnvironment);
    cancelLocalNotification();
    startAnalytics();
    addLog();
    sqliteADO::initDatabase();
    addEmojiPlist();
    addThroughTrain();
    wireImageRequests();
    turnOnNetworkActivityIndicator();
    callCenter_ = sdk::CallCenter::create();
    showLoginWindow();
    requestNotificationPermission(application);
    sdk::WeChatApi::shared().registerApp(kWeChatAppId, kWeChatDescription);
    return true;
}

void AppDelegate::loadHotPatch() {
    if (!startupClient_) {
        startupClient_ = std::make_shared<net::HttpClient>();
    }
    HotPatchLoader(*startupClient_).load();
    // Nothing else fetches at start-up: let the client (and its worker thread) go.
    startupClient_.reset();
}

void AppDelegate::handleLaunchPush(const nlohmann::json& options) {
    if (!options.is_object()) {
        return;
    }
    const auto payload = options.find(ui::Application::kLaunchOptionsRemoteNotificationKey);
    if (payload != options.end() && payload->is_object() && payload->contains("aps")) {
        HandleBaiduPush(*payload);
    }
}

void AppDelegate::startAnalytics() {
    auto& analytics = sdk::Analytics::shared();
    analytics.setLogEnabled(false);
    analytics.setCrashReportEnabled(true);
    analytics.startWithConfiguration({.appKey = Config::shared().analyticsAppKey(),
                                      .channelId = kAnalyticsChannel,
                                      .crashReportEnabled = true,
                                      .logEnabled = false});
    analytics.setAppVersion(os::Bundle::main().shortVersion());
}

void AppDelegate::addLog() {
    Logging::setUp();
    DocumentLogFolder::redirectNSLogToDocumentFolder();
}

void AppDelegate::addEmojiPlist() {
    auto& emoji = InputContentInChatViewManger::sharedInstance();
    emoji.setGlobal_TopicEmoji(shippedPropertyList("EmotionImage"));
    emoji.setGlobal_WebEmoji(shippedPropertyList("webEmoji"));
}

void AppDelegate::addThroughTrain() {
    vtre::VTRExpressService::startWithAppkey_configure(
        kStatisticsAppKey,
        {{"appId", "113"}, {"actionId", "113001"}, {"userId", "0"}, {"province", "990000"}},
        vtre::VTREConfiguration{.collectorHost = statisticsCollectorHost()});
    vtre::VTRExpressService::logFlags(1);
}

void AppDelegate::wireImageRequests() {
    // Remote pictures carry the chat session, read anew for every request.
    auto& downloader = sdk::ImageDownloader::shared();
    downloader.setHeadersHook([] { return HttpConnctionManager::imageRequestHeaders(); });
    // A picture belongs to the account that asked for it: once that account has left, it is nobody's.
    downloader.setStillWantedHook([] { return [owner = RequestOwner::now()] { return owner.stillWanted(); }; });
    // ...and its download stops when that account ends; the phone's own (asked unbound) run on.
    pictureDownloadsEnd_ = AccountLeftovers::shared().whenAccountEnds(
        AccountLeftover::PictureDownloads, [] { sdk::ImageDownloader::shared().cancelUnwanted(); });
}

// The status bar shows the activity indicator while any request of the app is on its way.
void AppDelegate::turnOnNetworkActivityIndicator() {
    auto& activity = net::NetworkActivity::shared();
    activity.setObserver(
        [](bool active) { ui::Application::shared().setNetworkActivityIndicatorVisible(active); });
    ui::Application::shared().setNetworkActivityIndicatorVisible(activity.isActive());
}

void AppDelegate::showLoginWindow() {
    window_ = ui::make<ui::Window>(ui::Screen::main().bounds());
    auto login = ui::ClassRegistry::shared().createController(kLoginScreenClass);
    if (!login) {
        LOG_ERROR("no screen is registered as {}", kLoginScreenClass);
    }
    window_->setRootViewController(ui::make<XTNavigationController>(std::move(login)));
    window_->makeKeyAndVisible();
}

void AppDelegate::requestNotificationPermission(ui::Application& application,
                                                std::vector<ui::NotificationCategory> categories) {
    constexpr unsigned kTypes = ui::Application::Badge | ui::Application::Sound | ui::Application::Alert;
    const double system = ui::Screen::main().systemVersionNumber();
    if (system < 10.0) {
        if (system >= 8.0) {
            application.registerUserNotificationSettings(kTypes, std::move(categories));
        }
        return;
    }
    auto& center = ui::UserNotificationCenter::current();
    if (!categories.empty()) {
        center.setNotificationCategories(std::move(categories));
    }
    center.setDelegate(weak_from_this());
    center.requestAuthorization(kTypes, [](bool, const std::optional<std::string>& error) {
        if (!error) {
            systemLog("succeeded!");
            ui::Application::shared().registerForRemoteNotifications();
        }
    });
}

}  // namespace lumesca
