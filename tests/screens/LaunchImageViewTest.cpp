#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "account/LoginNewController.h"
#include "api/HttpConnctionManager.h"
#include "foundation/AccountScope.h"
#include "foundation/SqliteDataManager.h"
#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/LaunchImageView.h"
#include "support/LoopbackApiServer.h"
#include "support/RealTimeWait.h"
#include "support/ReplyFence.h"
#include "support/SandboxFixture.h"
#include "support/ScopedConfig.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"

namespace lumesca::test {
namespace {

// Later launches of the app with no saved login, so the splash goes as soon as its 3 s are over, and a
// service that offers the splash picture "k2".
class LaunchImageViewTest : public SandboxClockFixture {
  protected:
    static constexpr const char* kPicturePath = "/splash.png";

    void SetUp() override {
        SandboxClockFixture::SetUp();
        resetUi();
        config_.emplace(servers.configPatch());
        HttpConnctionManager::resetForTesting();
        SqliteDataManager::resetSharedInstance();
        os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
        picture_.fill({90, 140, 200, 255});
    }
    void TearDown() override {
        gateway.forgetCommands();
        HttpConnctionManager::resetForTesting();
        SqliteDataManager::resetSharedInstance();
        config_.reset();
        resetUi();
        SandboxClockFixture::TearDown();
    }
    static void resetUi() {
        ui::Screen::main().reset();
        ui::ImageCatalog::shared().clear();
        ui::Keyboard::shared().reset();
        ui::Application::shared().reset();
    }

    // The login screen as a launch makes it: the root of a navigation stack in the key window.
    std::shared_ptr<LoginNewController> launch() {
        auto screen = ui::ClassRegistry::shared().create<LoginNewController>("LoginNewController");
        EXPECT_TRUE(screen);
        driver.setRoot(ui::make<ui::NavigationController>(screen));
        screen->view();
        return screen;
    }

    // The service offers the picture "k2"; its answer and the picture wait for their gates.
    void offerPicture(const std::shared_ptr<ReplyGate>& offerGate,
                      const std::shared_ptr<ReplyGate>& pictureGate) {
        const auto png = img::encodePng(picture_);
        ASSERT_TRUE(png);
        servers.downloads.onPath(
            kPicturePath, [body = std::string(png->begin(), png->end()), pictureGate](const ServerCall&) {
                ServerReply reply = ServerReply::rawText(body, "image/png");
                reply.gate = pictureGate;
                return reply;
            });
        gateway.onCommand(
            "getSplashPic", [url = servers.downloads.url(kPicturePath), offerGate](const ServerCall&) {
                ServerReply reply =
                    ServerReply::encrypted({{"result", "1"}, {"pic_key", "k2"}, {"pic_path", url}});
                reply.gate = offerGate;
                return reply;
            });
    }
    static std::size_t callsOf(const LoopbackApiServer& server, const std::string& command) {
        const auto calls = server.calls();
        return static_cast<std::size_t>(std::ranges::count_if(
            calls, [&command](const ServerCall& call) { return call.command == command; }));
    }
    static std::optional<std::string> storedKey() {
        return os::UserDefaults::standard()->stringForKey(LaunchImageView::kPicKeyDefaultsKey);
    }
    static std::optional<img::Bitmap> storedPicture() {
        const auto bytes = os::readFile(os::Sandbox::documents() / LaunchImageView::kStoredPictureFile);
        if (!bytes) {
            return std::nullopt;
        }
        return img::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    }

    ScopedSdkState sdkState_;
    LoopbackApiServers servers;
    LoopbackApiServer& gateway = servers.gateway;
    img::Bitmap picture_{4, 4};
    UiDriver driver;

  private:
    std::optional<ScopedConfig> config_;
};

TEST_F(LaunchImageViewTest, APictureThatArrivesAfterTheSplashHasGoneIsShownOnTheNextLaunch) {
    struct Case {
        const char* late;
        bool offerLate;  // the server's answer naming the picture, else only the picture itself
        // Whether a login ends the launch's account scope meanwhile, as the automatic login of a saved
        // account does: the picture is the phone's, not the launch's.
        bool loginMeanwhile;
    };
    // As the launch wires the app's picture downloads: each belongs to the scope it was asked in.
    sdk::ImageDownloader::shared().setStillWantedHook(
        [] { return [owner = RequestOwner::now()] { return owner.stillWanted(); }; });
    for (const Case& c :
         {Case{"the offer", true, false}, Case{"the picture", false, false},
          Case{"the offer, past a login", true, true}, Case{"the picture, past a login", false, true}}) {
        SCOPED_TRACE(c.late);
        os::UserDefaults::standard()->removeObjectForKey(LaunchImageView::kPicKeyDefaultsKey);
        std::filesystem::remove(os::Sandbox::documents() / LaunchImageView::kStoredPictureFile);
        const auto offerGate = std::make_shared<ReplyGate>();
        const auto pictureGate = std::make_shared<ReplyGate>();
        offerPicture(offerGate, pictureGate);
        (c.offerLate ? pictureGate : offerGate)->open();
        ReplyFence replies;
        sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(replies.transport()));
        const std::size_t offersBefore = callsOf(gateway, "getSplashPic");
        const std::size_t downloadsBefore = callsOf(servers.downloads, kPicturePath);

        auto first = launch();
        ASSERT_TRUE(first->launchImageView());
        ASSERT_TRUE(runMainLoopUntil([&] {
            return c.offerLate ? callsOf(gateway, "getSplashPic") > offersBefore
                               : callsOf(servers.downloads, kPicturePath) > downloadsBefore;
        }));
        advance(LaunchImageView::kMinimumDisplaySeconds);
        ASSERT_FALSE(first->launchImageView()) << "the splash has gone before anything came";
        if (c.loginMeanwhile) {
            AccountScope::end();
        }
        offerGate->open();
        pictureGate->open();
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_EQ(storedKey(), "k2");
        EXPECT_EQ(storedPicture(), picture_);

        // The next launch shows it at once, and does not download it again when the service offers it.
        auto next = launch();
        ASSERT_TRUE(next->launchImageView());
        const auto shown = next->launchImageView()->image();
        ASSERT_TRUE(shown && shown->bitmap());
        EXPECT_EQ(*shown->bitmap(), picture_);
        ASSERT_TRUE(runMainLoopUntil([&] { return callsOf(gateway, "getSplashPic") == offersBefore + 2; }));
        ASSERT_TRUE(replies.waitForEveryReply());
        EXPECT_EQ(callsOf(servers.downloads, kPicturePath), downloadsBefore + 1);
        advance(LaunchImageView::kMinimumDisplaySeconds);
    }
}

}  // namespace
}  // namespace lumesca::test
