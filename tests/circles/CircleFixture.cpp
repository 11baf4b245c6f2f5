/*
 * Builds and takes down the state each circle test starts from: configuration pointing at the
 * loopback servers, a signed-in user, no leftover input, and a navigation stack driven by the UI
 * driver. Setup order matters because later steps use the merged configuration and the reply
 * fence. Teardown drops the screens first, then waits for replies still under way, and restores
 * the configuration last before the base class finishes.
 */
#include "CircleFixture.h"

#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/LoginUserUtil.h"
#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/NavigationController.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void CircleFixture::SetUp() {
    UiFixture::SetUp();
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    // Stands before the ASSERT below: if that one fails, the test body is skipped but TearDown
    // still runs and dereferences the fence.
    replies_.emplace();
    os::UserDefaults::resetAll();
    InputContentInChatViewManger::sharedInstance().clearInputConten();
    // Returning no response leaves a picture request open, so no picture arrives until a test
    // answers it.
    pictures->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(pictures));
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "1001"}, {"token", "token-1001"}, {"userType", "3"}}));
    GlobalData::saveToDisk_forKey("token-1001", GlobalData::kTokenKey);
    home = ui::make<ui::ViewController>();
    navigation = ui::make<ui::NavigationController>(home);
    driver = std::make_unique<UiDriver>(navigation);
}

void CircleFixture::TearDown() {
    driver.reset();
    navigation.reset();
    home.reset();
    InputContentInChatViewManger::sharedInstance().clearInputConten();
    // Every exchange under way is answered before the test goes: a server thread still running a handler the
    // test set would reach into a test object half destroyed.
    EXPECT_TRUE(replies_->waitForEveryReply());
    replies_.reset();
    // Discards the server settings merged in SetUp.
    Config::shared().reload();
    UiFixture::TearDown();
}

bool CircleFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

bool CircleFixture::waitForEveryReply() {
    return replies_->waitForEveryReply();
}

void CircleFixture::answer(const std::string& command, nlohmann::json reply) {
    // The reply is captured by copy because the handler runs after this call has returned.
    servers.gateway.onCommand(command, [reply](const ServerCall&) { return ServerReply::encrypted(reply); });
}

std::vector<ServerCall> CircleFixture::callsNamed(const std::string& command) const {
    std::vector<ServerCall> named;
    for (auto& call : servers.gateway.calls()) {
        if (call.command == command) {
            named.push_back(call);
        }
    }
    // Keeps the order in which the gateway lists its calls; empty when the command was not asked.
    return named;
}

void CircleFixture::show(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(screen, false);
    driver->runPending();
}

ui::ImagePtr CircleFixture::picture(int width, int height) {
    auto bitmap = std::make_shared<img::Bitmap>(width, height);
    bitmap->fill({90, 140, 200, 255});
    return ui::Image::withBitmap(std::move(bitmap));
}

std::string CircleFixture::pngBytes(int width, int height) {
    img::Bitmap bitmap(width, height);
    bitmap.fill({90, 140, 200, 255});
    const auto encoded = img::encodePng(bitmap);
    // An empty string means the encoding failed.
    return encoded ? std::string(encoded->begin(), encoded->end()) : std::string();
}

}  // namespace lumesca::test
