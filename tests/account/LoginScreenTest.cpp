#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "account/LoggedInContainer.h"
#include "account/LoginButton.h"
#include "account/LoginManager.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "frame/LaunchImageView.h"
#include "frame/NewFeatureViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "support/ScopedClassRegistration.h"
#include "support/UiDriver.h"

namespace lumesca::test {

// Stand-ins for the screens the after-login work builds: a container that records what it was handed.
class ContainerStandIn : public ui::ViewController, public LoggedInContainer {
  public:
    void setMainViewController(std::shared_ptr<ui::ViewController> main) override {
        mainView = std::move(main);
    }
    void setLoginManager(std::shared_ptr<LoginManager> manager) override {
        loginManager = std::move(manager);
    }
    std::shared_ptr<ui::ViewController> mainView;
    std::shared_ptr<LoginManager> loginManager;
};
class TabRootStandIn : public ui::ViewController {};

namespace {

class LoginScreenTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        resetUi();
        gateway.onCommand("verifyAccount", [](const ServerCall&) {
            return ServerReply::encrypted({{"result", "1"},
                                           {"teacher_statu", "1"},
                                           {"parent_statu", "6"},
                                           {"user_role", "1"},
                                           {"user_type", "1"}});
        });
    }
    void TearDown() override {
        resetUi();
        LoginFixture::TearDown();
    }
    static void resetUi() {
        ui::Screen::main().reset();
        ui::ImageCatalog::shared().clear();
        ui::Keyboard::shared().reset();
        ui::Application::shared().reset();
    }

    // The login screen as the launch makes it: the root of a navigation stack in the key window.
    std::shared_ptr<LoginNewController> launch() {
        auto screen = ui::ClassRegistry::shared().create<LoginNewController>("LoginNewController");
        EXPECT_TRUE(screen);
        navigation = ui::make<ui::NavigationController>(screen);
        driver.setRoot(navigation);
        screen->view();
        return screen;
    }

    // A later launch with no saved login, once the splash has gone.
    std::shared_ptr<LoginNewController> launchPastSplash() {
        os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
        auto screen = launch();
        os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
        EXPECT_FALSE(screen->launchImageView());
        return screen;
    }

    std::shared_ptr<ContainerStandIn> pushedContainer() const {
        return std::dynamic_pointer_cast<ContainerStandIn>(navigation->topViewController());
    }

    UiDriver driver;
    std::shared_ptr<ui::NavigationController> navigation;
    // In place of the real container and tab root, which the frame's tests cover.
    ScopedClassRegistration container_{"SideslipViewController",
                                       [] { return ui::make<ContainerStandIn>(); }};
    ScopedClassRegistration tabRoot_{"MainTabBarViewController", [] { return ui::make<TabRootStandIn>(); }};
};

TEST_F(LoginScreenTest, TypedPasswordLoginPushesTheContainer) {
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    auto screen = launch();
    ASSERT_TRUE(screen->launchImageView());
    os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
    ASSERT_FALSE(screen->launchImageView());
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "13800000001"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
    EXPECT_EQ(screen->confrimButton()->currentTitle(), "登录");
    EXPECT_FALSE(screen->passwordView()->isHidden());

    ASSERT_TRUE(driver.type(screen->passwordView()->textField(), "secret-pw1"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<TabRootStandIn>(pushedContainer()->mainView));
    EXPECT_EQ(pushedContainer()->loginManager, screen->loginManager());
    EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), SkolvaEncrypt::Skolvamd5("secret-pw1"));
    EXPECT_FALSE(screen->isAccountVerified());
    EXPECT_FALSE(sandboxContains("secret-pw1"));
}

TEST_F(LoginScreenTest, AutoLoginSendsTheStoredDigestUnchanged) {
    const std::string digest = SkolvaEncrypt::Skolvamd5("secret-pw1");
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist({{"userName", "13800000001"},
                                                    {"passWord", digest},
                                                    {"autoLogin", "1"},
                                                    {"isLogined", "1"},
                                                    {"userType", "1"},
                                                    {"isSkolva", "0"}}));
    auto screen = launch();
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
    EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), digest);
    EXPECT_TRUE(screen->passwordView()->rightButton()->isHidden());
}

TEST_F(LoginScreenTest, FirstLaunchShowsThePagesAndDoesNotLogInByItself) {
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist(
        {{"userName", "13800000001"}, {"passWord", "X"}, {"autoLogin", "1"}, {"userType", "1"}}));
    auto screen = launch();
    os::RunLoop::main().runPending();
    EXPECT_FALSE(gateway.lastCall("verifyAccount"));
    EXPECT_FALSE(screen->launchImageView());
    auto pages = std::dynamic_pointer_cast<NewFeatureViewController>(navigation->topViewController());
    ASSERT_TRUE(pages);

    // Pulling the last page on past its end returns to the login screen and ends the introduction.
    pages->scroller()->setContentOffset({ui::Screen::main().width() * 2 + 21, 0});
    pages->scrollViewDidEndDragging(*pages->scroller(), false);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey("IS_FIRST_LAUNCH"), "NOT_FIRST_LAUNCH");
}

TEST_F(LoginScreenTest, SplashWaitsForTheLoginAndTheThreeSeconds) {
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist(
        {{"userName", "13800000001"}, {"passWord", "D1G"}, {"autoLogin", "1"}, {"userType", "1"}}));
    auto gate = std::make_shared<ReplyGate>();
    gateway.onCommand("verifyAccount", [gate](const ServerCall&) {
        ServerReply reply = ServerReply::encrypted({{"result", "0"}, {"msg", "稍后再试"}});
        reply.gate = gate;
        return reply;
    });
    auto screen = launch();
    os::RunLoop::main().advance(4);
    EXPECT_TRUE(screen->launchImageView()) << "the automatic login is still running";
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !screen->launchImageView(); }));
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
}

TEST_F(LoginScreenTest, SplashKeyIsSavedOnlyOnceThePictureIsWritten) {
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    std::string picture;
    servers.downloads.onPath("/splash.png", [&picture](const ServerCall&) {
        return picture.empty() ? ServerReply::httpError(404) : ServerReply::rawText(picture, "image/png");
    });
    const std::string url = servers.downloads.url("/splash.png");
    gateway.onCommand("getSplashPic", [url](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"pic_key", "k2"}, {"pic_path", url}});
    });
    const auto storedPicture = os::Sandbox::documents() / LaunchImageView::kStoredPictureFile;

    auto failed = LaunchImageView::initWithFrame(ui::Screen::main().bounds());
    ASSERT_TRUE(waitUntil([&] { return servers.downloads.callCount() == 1; }));
    os::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(os::UserDefaults::standard()->stringForKey(LaunchImageView::kPicKeyDefaultsKey));
    EXPECT_FALSE(std::filesystem::exists(storedPicture));

    img::Bitmap bitmap(4, 4);
    bitmap.fill({90, 140, 200, 255});
    const auto png = img::encodePng(bitmap);
    picture.assign(png->begin(), png->end());
    auto retried = LaunchImageView::initWithFrame(ui::Screen::main().bounds());
    ASSERT_TRUE(waitUntil([&] { return retried->picKey() == "k2"; }));
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(LaunchImageView::kPicKeyDefaultsKey), "k2");
    EXPECT_TRUE(std::filesystem::exists(storedPicture));
}

TEST_F(LoginScreenTest, RefusedVerificationGivesInputBackAndShowsTheMessage) {
    gateway.onCommand("verifyAccount", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "0"}, {"ret", "1"}, {"msg", "帐号不存在"}});
    });
    auto screen = launchPastSplash();
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "13800000009"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("帐号不存在") != nullptr; }));
    EXPECT_FALSE(screen->isAccountVerified());
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
}

TEST_F(LoginScreenTest, ExpiryCodeBeforeLoginStillAnswersTheScreen) {
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist(
        {{"userName", "13800000001"}, {"passWord", "D1G"}, {"autoLogin", "1"}, {"userType", "1"}}));
    gateway.onCommand("verifyAccount", [](const ServerCall&) {
        return ServerReply::encrypted({{"ret", -500}, {"msg", "请重新登录"}});
    });
    auto screen = launch();
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("请重新登录") != nullptr; }));
    os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
    EXPECT_FALSE(screen->launchImageView());
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    EXPECT_FALSE(screen->isAccountVerified());
    os::RunLoop::main().advance(1);
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "2"));
}

TEST_F(LoginScreenTest, EmptyFieldsAndNonUsersGetTheirMessages) {
    auto screen = launchPastSplash();
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    EXPECT_TRUE(driver.findByText("未输入账号"));
    os::RunLoop::main().advance(1);

    gateway.onCommand("verifyAccount", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"teacher_statu", "4"}, {"parent_statu", "6"}});
    });
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "13800000009"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(
        waitUntil([&] { return driver.findByText("您还不是Lumesca用户,现在去注册吧。") != nullptr; }));
    EXPECT_FALSE(screen->isAccountVerified());
}

TEST_F(LoginScreenTest, SmsCodeButtonCountsDownSixtySeconds) {
    gateway.onCommand("sendSMSCode", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}});
    });
    auto screen = launchPastSplash();
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "13800000001"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
    ASSERT_TRUE(driver.tap(screen->changeTypeButton()));
    EXPECT_FALSE(screen->codeView()->isHidden());

    const auto& codeButton = screen->codeView()->rightButton();
    ASSERT_TRUE(driver.tap(codeButton));
    ASSERT_TRUE(waitUntil([&] { return !codeButton->isEnabled(); }));
    EXPECT_EQ(gateway.lastCall("sendSMSCode")->field("smsType"), "1");
    ASSERT_TRUE(waitUntil([&] { return codeButton->currentTitle() == "还剩60秒"; }));
    for (int remaining = 59; remaining >= 1; --remaining) {
        os::RunLoop::main().advance(1);
        const std::string expected = "还剩" + std::to_string(remaining) + "秒";
        ASSERT_TRUE(waitUntil([&] { return codeButton->currentTitle() == expected; })) << expected;
    }
    os::RunLoop::main().advance(1);
    EXPECT_TRUE(waitUntil([&] { return codeButton->isEnabled(); }));
    EXPECT_EQ(codeButton->currentTitle(), "获取验证码");
}

}  // namespace
}  // namespace lumesca::test
