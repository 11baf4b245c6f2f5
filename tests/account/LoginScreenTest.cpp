#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LoginFixture.h"
#include "account/HistoryUserView.h"
#include "account/JoinSuccessViewController.h"
#include "account/LoggedInContainer.h"
#include "account/LoginButton.h"
#include "account/LoginManager.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "account/RegisterModel.h"
#include "account/RegisterNewController.h"
#include "foundation/AccountScope.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/SqliteDataManager.h"
#include "frame/NewFeatureViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/Sandbox.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "screens/LaunchImageView.h"
#include "support/ReplyFence.h"
#include "support/ScopedClassRegistration.h"
#include "support/UiDriver.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"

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
    // Both stay null until the login hands them over, so a test can tell a container that was
    // merely pushed from one that was filled.
    std::shared_ptr<ui::ViewController> mainView;
    std::shared_ptr<LoginManager> loginManager;
};
// Adds nothing to its base. Its own type is what lets a test recognise by a cast that the
// registered tab root was the one built.
class TabRootStandIn : public ui::ViewController {};

namespace {

// Common ground for the tests in this file. The derived fixtures add saved accounts to it and use
// the same launch helpers.
class LoginScreenTest : public LoginFixture {
  protected:
    // The reply registered here is the default for verifyAccount: an account that passes and needs
    // no role question. A test that wants another answer registers its own handler under the same
    // command, which then takes the place of this one.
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
    // Mirrors SetUp: the UI objects are reset before the base fixture takes its own parts down.
    void TearDown() override {
        resetUi();
        LoginFixture::TearDown();
    }
    // Also called in the middle of a test that changes the screen size, so it must not depend on
    // anything the fixture object holds.
    static void resetUi() {
        ui::Screen::main().reset();
        ui::ImageCatalog::shared().clear();
        ui::Keyboard::shared().reset();
        ui::Application::shared().reset();
    }

    // The login screen as the launch makes it: the root of a navigation stack in the key window.
    std::shared_ptr<LoginNewController> launch() {
        // A launch starts with nobody logged in.
        AccountScope::end();
        auto screen = ui::ClassRegistry::shared().create<LoginNewController>("LoginNewController");
        EXPECT_TRUE(screen);
        // Kept in the fixture because pushedContainer looks at the top of this stack. A further
        // launch replaces it with a new one.
        navigation = ui::make<ui::NavigationController>(screen);
        driver.setRoot(navigation);
        // The result is not needed: asking for the view makes the controller load it, and with it
        // the splash or the automatic login begins.
        screen->view();
        return screen;
    }

    // A later launch with no saved login, once the splash has gone.
    std::shared_ptr<LoginNewController> launchPastSplash() {
        // Written before launch, which would otherwise show the introduction pages over the login
        // screen.
        os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
        // An earlier login of the same test left a record that would log in by itself.
        if (const auto saved = LoginUserUtil::getDicFromCurrentSavedUserPlist();
            saved && saved->is_object()) {
            // A copy of the whole record with just the flag changed, so the account and the other
            // saved fields stay as the earlier login left them.
            auto stopped = *saved;
            stopped["autoLogin"] = "0";
            EXPECT_TRUE(LoginUserUtil::saveUserToAutoPlist(stopped));
        }
        auto screen = launch();
        // With no automatic login running, the minimum display time is all that the splash waits
        // for, so it must be gone right after this advance.
        os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
        EXPECT_FALSE(screen->launchImageView());
        return screen;
    }

    // Types the account, waits for it to be verified, then types the password and taps to log in.
    void submitAccountAndPassword(const std::shared_ptr<LoginNewController>& screen) {
        // The same button does both steps: its first tap verifies the account, and once that has
        // succeeded the next tap logs in. The wait between them is needed, since a tap before the
        // answer would not find a verified account. A failing ASSERT leaves just this helper, so
        // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(driver.type(screen->accountView()->textField(), "13800000001"));
        ASSERT_TRUE(driver.tap(screen->confrimButton()));
        ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
        ASSERT_TRUE(driver.type(screen->passwordView()->textField(), "secret-pw1"));
        ASSERT_TRUE(driver.tap(screen->confrimButton()));
    }

    // Null as long as something else is on top, which makes it usable as the condition of a wait.
    // It reads the stack anew on each call, so after a logout it is null again.
    std::shared_ptr<ContainerStandIn> pushedContainer() const {
        return std::dynamic_pointer_cast<ContainerStandIn>(navigation->topViewController());
    }

    UiDriver driver;
    // Empty until the first launch. Tests with several cases reset it between rounds, so that the
    // old screens do not stay alive through this pointer.
    std::shared_ptr<ui::NavigationController> navigation;
    // In place of the real container and tab root, which the frame's tests cover.
    ScopedClassRegistration container_{"SideslipViewController", [] { return ui::make<ContainerStandIn>(); }};
    // Bound to the fixture's lifetime like the registration above it. The screens are looked up by
    // class name, so the names must match those the login asks for.
    ScopedClassRegistration tabRoot_{"MainTabBarViewController", [] { return ui::make<TabRootStandIn>(); }};
};

TEST_F(LoginScreenTest, TheTextButtonsTitlesSitAtTheSideTheirLayoutGivesThem) {
    const auto screen = launchPastSplash();
    std::shared_ptr<ui::Button> registerButton;
    // The word can be found on the button as well as on the label inside it. The cast picks the
    // button, whose title label is measured below.
    for (const auto& view : driver.findAllByText("注册")) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            registerButton = button;
        }
    }
    ASSERT_TRUE(registerButton) << driver.dump();
    // Frames are final only after layout, so it is forced before anything is measured.
    driver.window()->layoutIfNeeded();
    // A null target stands for the window, so all three titles are measured in one coordinate
    // system whatever their parents are. On a screen 320 points wide the register title must end
    // at 300 and the password title at 305.
    const auto inWindow = [](const ui::View& view) { return view.convertRect(view.bounds(), nullptr); };
    const double width = ui::Screen::main().width();
    // "注册" ends at its button's right edge, 20 points in from the screen's.
    EXPECT_EQ(inWindow(*registerButton->titleLabel()).maxX(), width - 20);
    // "通过短信登录" starts 15 points in, where its button does.
    EXPECT_EQ(screen->changeTypeButton()->titleLabel()->text(), "通过短信登录");
    EXPECT_EQ(inWindow(*screen->changeTypeButton()->titleLabel()).x(), 15);
    // "获取密码?" ends at its button's right edge, 15 points in.
    EXPECT_EQ(screen->getPasswordbutton()->titleLabel()->text(), "获取密码?");
    EXPECT_EQ(inWindow(*screen->getPasswordbutton()->titleLabel()).maxX(), width - 15);
}

// Walks through the whole login step by step instead of using the helpers, so that the state after
// each step can be checked.
TEST_F(LoginScreenTest, TypedPasswordLoginPushesTheContainer) {
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    auto screen = launch();
    ASSERT_TRUE(screen->launchImageView());
    os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
    ASSERT_FALSE(screen->launchImageView());
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "13800000001"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
    // The button's title tells which step comes next: it asks to go on before the verification and
    // to log in after it.
    EXPECT_EQ(screen->confrimButton()->currentTitle(), "登录");
    EXPECT_FALSE(screen->passwordView()->isHidden());

    ASSERT_TRUE(driver.type(screen->passwordView()->textField(), "secret-pw1"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<TabRootStandIn>(pushedContainer()->mainView));
    // The container must get the very manager that the screen logged in with, not another instance
    // of it.
    EXPECT_EQ(pushedContainer()->loginManager, screen->loginManager());
    // The password leaves the phone as its digest, never as typed. The last line of the test
    // checks the same for the files in the sandbox.
    EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), SkolvaEncrypt::Skolvamd5("secret-pw1"));
    // The verified state ends with the login. A user who comes back to this screen starts again
    // with the account.
    EXPECT_FALSE(screen->isAccountVerified());
    EXPECT_FALSE(sandboxContains("secret-pw1"));
}

TEST_F(LoginScreenTest, ALoginWhoseSessionExpiresOnItsContactFetchEndsAndCanBeTriedAgain) {
    // The login itself succeeds here. It is the contact fetch after it that answers with an
    // expired session, so the failure comes when the login is nearly done.
    gateway.onCommand("grouplistnew", [](const ServerCall&) {
        return ServerReply::encrypted({{"ret", -1001}});
    });
    auto screen = launchPastSplash();
    ASSERT_NO_FATAL_FAILURE(submitAccountAndPassword(screen));
    // The flag on disk is the first trace of the expiry. The notice follows later, which is why
    // the waiting view is still expected on the next line.
    ASSERT_TRUE(waitUntil([&] { return GlobalData::getDisk("KEY_IS_OUTDEATE_TOKEN") == "1"; }));
    EXPECT_TRUE(ui::ProgressHUD::forView(screen->view())) << "still waiting for the expiry notice";

    // One second brings the notice up, and the three after it see the waiting view off. Checking
    // between the two steps shows that the notice comes without a container being pushed.
    os::RunLoop::main().advance(1.0);
    EXPECT_TRUE(driver.findByText("网络异常"));
    EXPECT_FALSE(pushedContainer());
    os::RunLoop::main().advance(3.0);
    EXPECT_FALSE(ui::ProgressHUD::forView(screen->view())) << "the waiting view is gone";

    // The second attempt gets proper contacts. A single tap is enough for it, so the failed login
    // left the account verified and the password in place.
    gateway.onCommand("grouplistnew",
                      [](const ServerCall&) { return ServerReply::encrypted(contactsReply()); });
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
}

// The stored value is already a digest. Hashing it once more would send the digest of a digest,
// which does not match the password.
TEST_F(LoginScreenTest, AutoLoginSendsTheStoredDigestUnchanged) {
    const std::string digest = SkolvaEncrypt::Skolvamd5("secret-pw1");
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist({{"userName", "13800000001"},
                                                    {"passWord", digest},
                                                    {"autoLogin", "1"},
                                                    {"isLogined", "1"},
                                                    {"userType", "1"},
                                                    {"isSkolva", "0"}}));
    // Nothing is typed or tapped after this: the saved flag alone starts the login during the
    // launch.
    auto screen = launch();
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
    EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), digest);
    // The button that shows the password in clear is of use for typed text. It stays hidden while
    // the field holds a digest.
    EXPECT_TRUE(screen->passwordView()->rightButton()->isHidden());
}

// A build before this one saved the password as typed. The server checks the digest only.
class EarlierFormLoginTest : public LoginScreenTest {
  protected:
    // Plants the typed password in the defaults and in the account table, and saveAutoLogin adds
    // it to the automatic login record. All three places must hold digests once a login is
    // through.
    void SetUp() override {
        LoginScreenTest::SetUp();
        // Replies like a server that compares digests. Both the password as typed and one hashed
        // twice end in the refusal, so a test that reaches the container has sent exactly one
        // hash.
        gateway.onCommand("loginNew", [](const ServerCall& call) {
            if (call.field("password") != SkolvaEncrypt::Skolvamd5("secret-pw1")) {
                return ServerReply::encrypted({{"result", "0"}, {"msg", "密码错误"}});
            }
            return ServerReply::encrypted(
                loginReply("5001", nlohmann::json::array({{{"id", "77"}, {"name", "小明"}}})));
        });
        os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
        os::UserDefaults::standard()->setObject("account", "13800000001");
        os::UserDefaults::standard()->setObject("password", "secret-pw1");
        auto& database = SqliteDataManager::sharedInstance();
        // A second account that is not the one logging in. Its password must be converted too,
        // while its user id 7002 must survive the conversion.
        ASSERT_TRUE(database.insertUserTB_withPassword_withUserId_withUserType("13800000002", "other-pw2",
                                                                               "7002", "3"));
        // Saved last, so this account counts as the most recent login.
        ASSERT_TRUE(database.insertUserTB_withPassword_withUserId_withUserType("13800000001", "secret-pw1",
                                                                               "5001", "1"));
    }

    // With "1" the launch logs in by itself. With "0" the same record is there, but the form waits
    // for the user.
    static void saveAutoLogin(const std::string& flag) {
        ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist({{"userName", "13800000001"},
                                                        {"passWord", "secret-pw1"},
                                                        {"autoLogin", flag},
                                                        {"isLogined", "1"},
                                                        {"userType", "1"},
                                                        {"isSkolva", "0"}}));
    }

    // The saved accounts by name: {password, user id}.
    static std::map<std::string, std::pair<std::string, std::string>> savedAccounts() {
        // Without a query result the loop runs over a JSON null, which has no elements, and the
        // map comes back empty. Fields missing from a row read as empty strings.
        std::map<std::string, std::pair<std::string, std::string>> accounts;
        for (const auto& row : SqliteDataManager::sharedInstance().queryAllUser().value_or(nullptr)) {
            accounts[row.value("userName", "")] = {row.value("passWord", ""), row.value("userId", "")};
        }
        return accounts;
    }

    // To be called after a finished login. It goes through the places where a password is kept and
    // then searches the sandbox, which also catches copies the named places do not cover.
    void expectOnlyDigestsStored() {
        const std::string digest = SkolvaEncrypt::Skolvamd5("secret-pw1");
        EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->value("passWord", ""), digest);
        const auto accounts = savedAccounts();
        // A missing account makes at throw, so a row lost in the conversion fails the test instead
        // of passing as empty.
        EXPECT_EQ(accounts.at("13800000001").first, digest);
        EXPECT_EQ(accounts.at("13800000002"),
                  std::make_pair(SkolvaEncrypt::Skolvamd5("other-pw2"), std::string("7002")))
            << "another saved account keeps its own user id";
        EXPECT_EQ(LoginUserUtil::pwdOfCurrentLoginer(), digest);
        EXPECT_FALSE(sandboxContains("secret-pw1"));
        EXPECT_FALSE(sandboxContains("other-pw2"));
    }
};

TEST_F(EarlierFormLoginTest, AnAutoLoginFromAPasswordSavedAsTypedSendsAndKeepsOnlyItsDigest) {
    saveAutoLogin("1");
    auto screen = launch();
    // Waits for either outcome. A refused login then fails at once on the next line with its own
    // message, not after a timeout.
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr || driver.findByText("密码错误"); }));
    ASSERT_TRUE(pushedContainer()) << "the automatic login was refused";
    // Looks at all requests of the run and not just the login, since the typed password must not
    // travel with any other command either.
    for (const auto& call : gateway.calls()) {
        EXPECT_EQ(call.request.body.find("secret-pw1"), std::string::npos) << call.command;
    }
    EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), SkolvaEncrypt::Skolvamd5("secret-pw1"));
    expectOnlyDigestsStored();
}

TEST_F(EarlierFormLoginTest, APickedAccountSavedAsTypedLogsInWithItsDigest) {
    // The flag is off, so the launch stops at the form and the account can be picked from the
    // list.
    saveAutoLogin("0");
    auto screen = launch();
    os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
    ASSERT_FALSE(screen->launchImageView());
    ASSERT_TRUE(driver.tap(screen->accountView()->rightButton()));
    ASSERT_TRUE(driver.tapText("13800000001"));
    // Picking fills the password field. What it holds must already be converted, because the user
    // could otherwise read or copy the old password there.
    EXPECT_NE(screen->passwordView()->text(), "secret-pw1") << "the password as typed is never shown";
    // The usual two taps, one to verify and one to log in. Nothing is typed in between, as the
    // pick has filled the password.
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr || driver.findByText("密码错误"); }));
    ASSERT_TRUE(pushedContainer()) << "the login was refused";
    EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), SkolvaEncrypt::Skolvamd5("secret-pw1"));
    expectOnlyDigestsStored();
}

TEST_F(LoginScreenTest, FirstLaunchShowsThePagesAndDoesNotLogInByItself) {
    // The record asks for an automatic login, and the first-launch key is left unset. The
    // introduction must win over the saved flag.
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist(
        {{"userName", "13800000001"}, {"passWord", "X"}, {"autoLogin", "1"}, {"userType", "1"}}));
    auto screen = launch();
    // Work queued by the launch gets its turn first. Otherwise the missing verifyAccount call
    // could merely mean that it had not been sent yet.
    os::RunLoop::main().runPending();
    EXPECT_FALSE(gateway.lastCall("verifyAccount"));
    EXPECT_FALSE(screen->launchImageView());
    auto pages = std::dynamic_pointer_cast<NewFeatureViewController>(navigation->topViewController());
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->page()->currentPageIndicatorTintColor(), ui::Color::rgb(21, 131, 172));
    EXPECT_FALSE(pages->scroller()->showsHorizontalScrollIndicator());

    // Pulling the last page on past its end returns to the login screen and ends the introduction.
    pages->scroller()->setContentOffset({ui::Screen::main().width() * 2 + 21, 0});
    // The drag's end is reported by hand, since moving the offset alone does not tell the pages
    // that a finger was lifted. With a width of 320 the last page starts at 640 and the offset is
    // 661, so it has been pulled 21 points past its place.
    pages->scrollViewDidEndDragging(*pages->scroller(), false);
    EXPECT_EQ(navigation->topViewController(), screen);
    // This key is what later launches go by, so leaving the pages has to write it.
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey("IS_FIRST_LAUNCH"), "NOT_FIRST_LAUNCH");
}

TEST_F(LoginScreenTest, TheLastPagesStartButtonReturnsToTheLoginScreenUnderThePages) {
    auto first = launch();
    auto pages = std::dynamic_pointer_cast<NewFeatureViewController>(navigation->topViewController());
    ASSERT_TRUE(pages);
    // On the last page: the button is named for a screen reader, and a finger on its middle, where the page
    // dots lie over it, reaches it.
    pages->scroller()->setContentOffset({ui::Screen::main().width() * 2, 0});
    // Unlike a direct call to the button's action, this tap depends on what lies at that point of
    // the window, so a view covering the button would be noticed.
    ui::Finger finger(driver.window());
    const auto start = finger.finder().findByPath("startBtn");
    ASSERT_TRUE(start) << driver.dump();
    EXPECT_EQ(start->accessibilityLabel(), "开始使用");
    EXPECT_TRUE(finger.finder().reachable(start)) << "the page dots cover it";
    ASSERT_TRUE(finger.tap(start));

    // Compares the whole stack, not just its top: a new login screen pushed over the first would
    // look the same from above.
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<ui::ViewController>>{first})
        << "no second login screen over the first";
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey("IS_FIRST_LAUNCH"), "NOT_FIRST_LAUNCH");

    // A later launch skips the introduction: its login screen shows the splash.
    const auto later = launch();
    // A splash and an unchanged top controller together show that the pages were not pushed again.
    EXPECT_TRUE(later->launchImageView());
    EXPECT_EQ(navigation->topViewController(), later);
}

TEST_F(LoginScreenTest, SplashWaitsForTheLoginAndTheThreeSeconds) {
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    // An automatic login is needed here, because the splash waits for it in addition to its
    // minimum time.
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist(
        {{"userName", "13800000001"}, {"passWord", "D1G"}, {"autoLogin", "1"}, {"userType", "1"}}));
    // The reply is held back until the gate opens, which keeps the login running for as long as
    // the test wants.
    auto gate = std::make_shared<ReplyGate>();
    gateway.onCommand("verifyAccount", [gate](const ServerCall&) {
        // A refusal ends the login without leaving the screen, so the splash has to go while the
        // login screen is still on top.
        ServerReply reply = ServerReply::encrypted({{"result", "0"}, {"msg", "稍后再试"}});
        reply.gate = gate;
        return reply;
    });
    auto screen = launch();
    // Four seconds are more than the minimum display time. If the splash is still there, the
    // pending login is what holds it.
    os::RunLoop::main().advance(4);
    EXPECT_TRUE(screen->launchImageView()) << "the automatic login is still running";
    // While the splash waits, the form under it must not take touches. Input comes back together
    // with the splash's removal.
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !screen->launchImageView(); }));
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
}

TEST_F(LoginScreenTest, SplashKeyIsSavedOnlyOnceThePictureIsWritten) {
    ReplyFence replies;
    // Routes the picture downloads through the fence's transport, so that the test can wait until
    // their replies have come through.
    sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(replies.transport()));
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    std::string picture;
    // Holds the picture by reference, so one handler serves both attempts: 404 while the string is
    // empty, and the image once it has been filled.
    servers.downloads.onPath("/splash.png", [&picture](const ServerCall&) {
        return picture.empty() ? ServerReply::httpError(404) : ServerReply::rawText(picture, "image/png");
    });
    const std::string url = servers.downloads.url("/splash.png");
    // The server announces the key before the picture has been fetched. Saving it at this point
    // would make a failed download look like a finished one.
    gateway.onCommand("getSplashPic", [url](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"pic_key", "k2"}, {"pic_path", url}});
    });
    const auto storedPicture = os::Sandbox::documents() / LaunchImageView::kStoredPictureFile;

    auto failed = LaunchImageView::initWithFrame(ui::Screen::main().bounds());
    ASSERT_TRUE(waitUntil([&] { return servers.downloads.callCount() == 1; }));
    // The request count above tells that the server was asked, not that the answer was dealt with.
    // Checking for absent data makes sense only after this wait.
    ASSERT_TRUE(replies.waitForEveryReply());
    EXPECT_FALSE(os::UserDefaults::standard()->stringForKey(LaunchImageView::kPicKeyDefaultsKey));
    EXPECT_FALSE(std::filesystem::exists(storedPicture));

    // A small picture that is truly encoded as PNG, so the second attempt receives an image and
    // not arbitrary bytes.
    img::Bitmap bitmap(4, 4);
    bitmap.fill({90, 140, 200, 255});
    const auto png = img::encodePng(bitmap);
    picture.assign(png->begin(), png->end());
    auto retried = LaunchImageView::initWithFrame(ui::Screen::main().bounds());
    // The second view starts with no saved key and so downloads again. Once it reports the key,
    // both the default and the file must be there.
    ASSERT_TRUE(waitUntil([&] { return retried->picKey() == "k2"; }));
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey(LaunchImageView::kPicKeyDefaultsKey), "k2");
    EXPECT_TRUE(std::filesystem::exists(storedPicture));
}

TEST_F(LoginScreenTest, RefusedVerificationGivesInputBackAndShowsTheMessage) {
    gateway.onCommand("verifyAccount", [](const ServerCall&) {
        // An answer with result "0" counts as a refusal, and its msg is the text shown to the
        // user.
        return ServerReply::encrypted({{"result", "0"}, {"ret", "1"}, {"msg", "帐号不存在"}});
    });
    auto screen = launchPastSplash();
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "13800000009"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("帐号不存在") != nullptr; }));
    EXPECT_FALSE(screen->isAccountVerified());
    // Input is blocked while a request runs. A refusal has to give it back, or the user could not
    // correct the account.
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
}

TEST_F(LoginScreenTest, ExpiryCodeBeforeLoginStillAnswersTheScreen) {
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist(
        {{"userName", "13800000001"}, {"passWord", "D1G"}, {"autoLogin", "1"}, {"userType", "1"}}));
    // The reply carries an expiry code, but nobody is logged in yet, so there is no session to
    // end. The screen must treat it as a failed verification and show its message.
    gateway.onCommand("verifyAccount", [](const ServerCall&) {
        return ServerReply::encrypted({{"ret", -500}, {"msg", "请重新登录"}});
    });
    auto screen = launch();
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("请重新登录") != nullptr; }));
    // Once the answer has arrived, the splash has just its minimum time left to wait for.
    os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
    EXPECT_FALSE(screen->launchImageView());
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    EXPECT_FALSE(screen->isAccountVerified());
    os::RunLoop::main().advance(1);
    // Typing goes through the window like a user's touch, so it succeeds only if neither splash
    // nor tip keeps the field from being reached.
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "2"));
}

TEST_F(LoginScreenTest, EmptyFieldsAndNonUsersGetTheirMessages) {
    auto screen = launchPastSplash();
    // The account is checked before anything is sent, so the message is expected at once and
    // without a wait.
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    EXPECT_TRUE(driver.findByText("未输入账号"));
    os::RunLoop::main().advance(1);

    gateway.onCommand("verifyAccount", [](const ServerCall&) {
        // The request itself succeeds, but neither status makes the account a user. Compared with
        // the fixture's default reply, the teacher status is 4 and not 1, and this alone turns the
        // verification into the invitation to register.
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
    // Switches from password to SMS code. It comes after the verification, and the code field
    // becomes visible with it.
    ASSERT_TRUE(driver.tap(screen->changeTypeButton()));
    EXPECT_FALSE(screen->codeView()->isHidden());

    const auto& codeButton = screen->codeView()->rightButton();
    ASSERT_TRUE(driver.tap(codeButton));
    // The button is disabled when the server has accepted the request, so there is no waiting for
    // a title before this point.
    ASSERT_TRUE(waitUntil([&] { return !codeButton->isEnabled(); }));
    EXPECT_EQ(gateway.lastCall("sendSMSCode")->field("smsType"), "1");
    ASSERT_TRUE(waitUntil([&] { return codeButton->currentTitle() == "还剩60秒"; }));
    // Advances one second per round and expects each number in turn, from 59 down to 1. A
    // countdown that skips or repeats a number fails at that very number.
    for (int remaining = 59; remaining >= 1; --remaining) {
        os::RunLoop::main().advance(1);
        const std::string expected = "还剩" + std::to_string(remaining) + "秒";
        ASSERT_TRUE(waitUntil([&] { return codeButton->currentTitle() == expected; })) << expected;
    }
    // The sixtieth second: the title showed 1 after fifty-nine steps, and this one ends the
    // countdown and gives the button back.
    os::RunLoop::main().advance(1);
    EXPECT_TRUE(waitUntil([&] { return codeButton->isEnabled(); }));
    EXPECT_EQ(codeButton->currentTitle(), "获取验证码");
}

// ---- The user who leaves ----

// What a logout or "帐号切换" does to the screen under the container: the account's scope ends, and the
// login screen shows again.
void loginScreenShownByALogout(ui::NavigationController& navigation) {
    // The scope ends before the stack is popped, so the login screen already finds nobody logged
    // in when it shows. The pop has no animation and takes effect at once, and it brings back the
    // same screen object with the fields it still holds.
    AccountScope::end();
    navigation.popToRootViewController(false);
}

TEST_F(LoginScreenTest, TheUserWhoLeftCannotBeLoggedBackInFromTheForm) {
    gateway.onCommand("sendSMSCode", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}});
    });
    // Each case is a different way to fill the form and log in. What must be left of it after the
    // logout is the same for all.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<LoginNewController>()> logIn;
    };
    const Case cases[] = {
        {"a typed password, shown in clear",
         [this] {
             auto screen = launchPastSplash();
             submitAccountAndPassword(screen);
             // The typed password is made visible before the user leaves, so the check also covers
             // a field that was left in clear.
             driver.tap(screen->passwordView()->rightButton());
             return screen;
         }},
        {"the stored digest of an automatic login",
         [this] {
             os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
             EXPECT_TRUE(
                 LoginUserUtil::saveUserToAutoPlist({{"userName", "13800000001"},
                                                     {"passWord", SkolvaEncrypt::Skolvamd5("secret-pw1")},
                                                     {"autoLogin", "1"},
                                                     {"userType", "1"}}));
             auto screen = launch();
             EXPECT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
             // The login may finish before the splash's minimum time. The rest is run off here,
             // since the form is used after the logout.
             os::RunLoop::main().advance(LaunchImageView::kMinimumDisplaySeconds);
             return screen;
         }},
        {"an SMS code",
         [this] {
             auto screen = launchPastSplash();
             driver.type(screen->accountView()->textField(), "13800000001");
             driver.tap(screen->confrimButton());
             EXPECT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
             driver.tap(screen->changeTypeButton());
             // In this case the code field is the one that was filled, which is why both fields
             // are checked for emptiness below.
             driver.type(screen->codeView()->textField(), "246810");
             driver.tap(screen->confrimButton());
             return screen;
         }},
    };
    for (const Case& login : cases) {
        SCOPED_TRACE(login.name);
        const auto screen = login.logIn();
        ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
        // Counts the calls instead of looking at the last one, because the gateway keeps those of
        // the earlier cases and a last call would be found in any event.
        const auto loginsSent = [this] {
            const auto calls = gateway.calls();
            return std::count_if(calls.begin(), calls.end(),
                                 [](const ServerCall& call) { return call.command == "loginNew"; });
        };
        // Taken after the login has gone through and before the logout, so a further loginNew
        // changes the count.
        const auto logins = loginsSent();

        loginScreenShownByALogout(*navigation);
        EXPECT_EQ(screen->accountView()->text(), "13800000001") << "the number stays";
        EXPECT_EQ(screen->passwordView()->text(), "");
        EXPECT_EQ(screen->codeView()->text(), "");
        // The mark must go together with the text. If it stayed, the next typed password would be
        // taken for a stored digest and sent without being hashed.
        EXPECT_FALSE(screen->passwordHoldsStoredDigest());

        // Goes as far as someone without the password can: the number is still there and can be
        // verified again, but the password has to be typed.
        ASSERT_TRUE(driver.tap(screen->confrimButton()));
        ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
        EXPECT_EQ(screen->passwordView()->text(), "");
        EXPECT_FALSE(screen->passwordView()->rightButton()->isHidden()) << "what is typed next can be shown";
        ASSERT_TRUE(driver.tap(screen->confrimButton()));
        EXPECT_TRUE(driver.findByText("请输入密码"));
        EXPECT_EQ(loginsSent(), logins) << "nothing is sent for the user who left";
        // Leaves the verified state behind for the next case, and the advance after it lets the
        // tip about the missing password run out, so that it does not show in the next round.
        loginScreenShownByALogout(*navigation);
        os::RunLoop::main().advance(PubllicMaskViewHelper::kStandardTipSeconds);
    }
}

// ---- The saved-account list ----

class LoginSavedAccountsTest : public LoginScreenTest {
  protected:
    // Saves the accounts as logins in this order would, the last one being the most recent.
    static void saveAccounts(const std::vector<std::pair<std::string, std::string>>& accountsAndDigests) {
        // Raised before each use, so the accounts get the ids 7001, 7002 and so on in the order
        // given.
        int userId = 7000;
        for (const auto& [account, digest] : accountsAndDigests) {
            ASSERT_TRUE(SqliteDataManager::sharedInstance().insertUserTB_withPassword_withUserId_withUserType(
                account, digest, std::to_string(++userId), "1"));
        }
    }

    // Returns null when no list is on the screen after the tap. Callers that go on to use it check
    // for that first.
    std::shared_ptr<HistoryUserView> openList(const std::shared_ptr<LoginNewController>& screen) {
        EXPECT_TRUE(driver.tap(screen->accountView()->rightButton()));
        return driver.find<HistoryUserView>();
    }

    // Picks the saved account, verifies it and logs in; the password sent.
    std::optional<std::string> loginAfterPicking(const std::shared_ptr<LoginNewController>& screen,
                                                 const std::string& account,
                                                 const std::function<void()>& beforeLogin = nullptr) {
        // Opens the list and picks in one condition, so that a missing list or row ends here with
        // a dump of the screen and an empty result.
        if (!openList(screen) || !driver.tapText(account)) {
            ADD_FAILURE() << "could not pick " << account << "\n" << driver.dump();
            return std::nullopt;
        }
        EXPECT_TRUE(driver.tap(screen->confrimButton()));
        EXPECT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
        // Runs between the verification and the login tap, the moment at which an edit can still
        // change what is sent. Without a function nothing happens here.
        if (beforeLogin) {
            beforeLogin();
        }
        EXPECT_TRUE(driver.tap(screen->confrimButton()));
        if (!waitUntil([&] { return pushedContainer() != nullptr; })) {
            ADD_FAILURE() << "no login";
            return std::nullopt;
        }
        // The password field of the request as the server received it. An empty optional means
        // that no login came about, which is not the same as an empty password.
        return gateway.lastCall("loginNew")->field("password");
    }

    const std::string olderDigest = SkolvaEncrypt::Skolvamd5("older-pw1");
    const std::string newerDigest = SkolvaEncrypt::Skolvamd5("newer-pw1");
};

TEST_F(LoginSavedAccountsTest, APickedAccountFillsItsStoredDigestWhichIsSentUnchanged) {
    // Saved before the launch, so the drop-down button is already visible when the screen appears.
    saveAccounts({{"13800000001", olderDigest}, {"13800000002", newerDigest}});
    auto screen = launchPastSplash();
    ASSERT_FALSE(screen->accountView()->rightButton()->isHidden());

    const auto list = openList(screen);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->m_arrData().size(), 2u);
    // The table was filled in the opposite order, so this also shows that the list sorts by login
    // and not by account.
    EXPECT_EQ(list->m_arrData()[0].value("userName", ""), "13800000002") << "the most recent login first";
    EXPECT_EQ(list->m_table()->frame().minY(), screen->accountView()->frame().maxY());
    // The table is as high as its rows: two accounts give twice the row height, and it begins
    // right under the account field.
    EXPECT_EQ(list->m_table()->frame().height(), 2 * HistoryUserView::kRowHeight);

    ASSERT_TRUE(driver.tapText("13800000002"));
    EXPECT_FALSE(driver.find<HistoryUserView>()) << "the list closes on a pick";
    EXPECT_EQ(screen->accountView()->text(), "13800000002");
    EXPECT_EQ(screen->passwordView()->text(), newerDigest);
    // This mark decides how the field is sent: with it the text goes out unchanged, without it the
    // text is hashed first.
    EXPECT_TRUE(screen->passwordHoldsStoredDigest());
    EXPECT_TRUE(screen->passwordView()->rightButton()->isHidden()) << "a stored digest is never revealed";
    // A pick just fills the form. The account still has to be verified by a tap like a typed one.
    EXPECT_FALSE(gateway.lastCall("verifyAccount")) << "picking sends nothing";

    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
    EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), newerDigest);
}

TEST_F(LoginSavedAccountsTest, AnyEditAfterAPickIsHashedLikeATypedPassword) {
    // An edit is made after the verification and before the login. Whatever it touches, the stored
    // digest must no longer be sent as it was saved.
    struct Case {
        const char* name;
        std::function<void(LoginNewController&)> edit;
    };
    const std::vector<Case> cases = {
        {"password edited",
         [this](LoginNewController& screen) {
             ASSERT_TRUE(driver.type(screen.passwordView()->textField(), "9"));
         }},
        {"account edited, password typed again",
         [this](LoginNewController& screen) {
             // Changing the account drops the verification and the password with it, since the
             // digest belonged to the account picked before. The edited account is then verified
             // anew, because the login tap that follows the edit needs it.
             ASSERT_TRUE(driver.type(screen.accountView()->textField(), "3"));
             EXPECT_FALSE(screen.isAccountVerified());
             EXPECT_EQ(screen.passwordView()->text(), "");
             EXPECT_FALSE(screen.passwordView()->rightButton()->isHidden());
             ASSERT_TRUE(driver.tap(screen.confrimButton()));
             ASSERT_TRUE(waitUntil([&] { return screen.isAccountVerified(); }));
             ASSERT_TRUE(driver.type(screen.passwordView()->textField(), "typed-pw1"));
         }},
    };
    saveAccounts({{"13800000001", olderDigest}});
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Drops the previous round's stack before the next launch, so that its container is not
        // taken for the new login's.
        navigation.reset();
        auto screen = launchPastSplash();
        const auto sent = loginAfterPicking(screen, "13800000001", [&] { test.edit(*screen); });
        ASSERT_TRUE(sent);
        EXPECT_FALSE(screen->passwordHoldsStoredDigest());
        EXPECT_NE(*sent, olderDigest);
        // The expected digest is computed from what the field holds after the edit, so the check
        // does not depend on where in the text the driver typed.
        EXPECT_EQ(*sent, SkolvaEncrypt::Skolvamd5(screen->passwordView()->text()));
    }
}

TEST_F(LoginSavedAccountsTest, APickForAnotherAccountLeavesTheVerifiedState) {
    saveAccounts({{"13800000001", olderDigest}});
    auto screen = launchPastSplash();
    // A different account than the saved one is verified first. The pick then replaces the account
    // under a verification that was not made for it.
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "13800000009"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));

    ASSERT_TRUE(openList(screen));
    ASSERT_TRUE(driver.tapText("13800000001"));
    EXPECT_FALSE(screen->isAccountVerified());
    // The title goes back to the first step, so the next tap verifies the picked account and does
    // not log in.
    EXPECT_EQ(screen->confrimButton()->currentTitle(), "下一步");
    EXPECT_EQ(screen->passwordView()->text(), olderDigest);
}

// Whoever saved an account while the login screen lay under other screens, it offers it when it shows again.
TEST_F(LoginSavedAccountsTest, TheDropDownOffersAnAccountSavedWhileTheScreenWasCovered) {
    auto screen = launchPastSplash();
    ASSERT_TRUE(screen->accountView()->rightButton()->isHidden()) << "nothing saved yet";
    // Any controller will do to cover the login screen. The account is saved while it is hidden,
    // so it can notice the change only when it shows again.
    navigation->pushViewController(ui::make<ui::ViewController>(), false);
    saveAccounts({{"13800000001", olderDigest}});
    navigation->popViewController(false);
    ASSERT_FALSE(screen->accountView()->rightButton()->isHidden());
    const auto list = openList(screen);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_arrData().size(), 1u);
}

TEST_F(LoginSavedAccountsTest, DeletingTheLastAccountKeepsTheListOpenAndClosingItHidesTheDropDown) {
    saveAccounts({{"13800000001", olderDigest}});
    auto screen = launchPastSplash();
    const auto list = openList(screen);
    ASSERT_TRUE(list);
    const auto cell = list->m_table()->cellForRow({0, 0});
    ASSERT_TRUE(cell);
    std::shared_ptr<ui::Button> remove;
    for (const auto& subview : cell->contentView()->subviews()) {
        // Keeps the first button found and ignores later ones. The cell does not name its delete
        // button, so it is found by type.
        remove = remove ? remove : std::dynamic_pointer_cast<ui::Button>(subview);
    }
    ASSERT_TRUE(remove);
    ASSERT_TRUE(driver.tap(remove));

    EXPECT_EQ(driver.find<HistoryUserView>(), list) << "the list stays open";
    EXPECT_TRUE(list->m_arrData().empty());
    EXPECT_EQ(list->m_table()->frame().height(), 0);
    // An emptied table may be reported as no result or as an empty list, and either one counts as
    // deleted.
    const auto saved = SqliteDataManager::sharedInstance().queryAllUser();
    EXPECT_TRUE(!saved || saved->empty());
    // The button stays as long as the list is open, even though nothing is left to offer. It is
    // hidden when the list closes, which the last lines check.
    EXPECT_FALSE(screen->accountView()->rightButton()->isHidden());

    list->removeself();
    EXPECT_FALSE(driver.find<HistoryUserView>());
    EXPECT_TRUE(screen->accountView()->rightButton()->isHidden());
}

// ---- The registration notification, the role question, the parent, the short screen ----

TEST_F(LoginScreenTest, TheJoiningRecordFillsTheFormAfterARegistrationOrAPasswordSetting) {
    struct Case {
        const char* name;
        RegisterModel::FlowKind flow;
        const char* accountBefore;
        const char* accountAfter;
        bool verifies;
    };
    // A registration takes over the account and verifies it. A new password does so just when it
    // was set for another account than the one in the form. Opening a service leaves the account
    // alone: 13800000009 stays.
    const Case cases[] = {
        {"registration", RegisterModel::Registration, "13800000009", "13800000001", true},
        {"password set for another account", RegisterModel::PasswordSetting, "13800000009", "13800000001",
         true},
        {"password set for the same account", RegisterModel::PasswordSetting, "13800000001", "13800000001",
         false},
        {"self-service opening", RegisterModel::SelfServiceOpening, "13800000009", "13800000009", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The record is shared by all cases, so each starts from an empty one.
        RegisterModel::resetForTesting();
        auto screen = launchPastSplash();
        // The flow fills the record right before it tells the login screen.
        auto& model = RegisterModel::shared();
        model.setAccount("13800000001");
        model.setPassword("fresh-pw1");
        model.setModelClass(test.flow);
        // Typed after the record is filled and before the notification, so the form holds the
        // case's own account when the news arrives.
        ASSERT_TRUE(driver.type(screen->accountView()->textField(), test.accountBefore));
        // Only the verifications count: the previous case's login may still be finishing its other requests.
        const auto verifications = [&] {
            const auto calls = gateway.calls();
            return std::count_if(calls.begin(), calls.end(),
                                 [](const ServerCall& call) { return call.command == "verifyAccount"; });
        };
        const auto verifiesBefore = verifications();

        // The form is checked right after this line without running the loop, so the screen has to
        // fill it while the notification is being delivered.
        os::NotificationCenter::defaultCenter().post(os::Notification{kRegisterSuccessNotification});
        EXPECT_EQ(screen->accountView()->text(), test.accountAfter);
        EXPECT_EQ(screen->passwordView()->text(), "fresh-pw1");
        EXPECT_EQ(model.account(), "") << "the flow has ended: its account lives on in the form alone";
        EXPECT_EQ(model.password(), "");
        if (test.verifies) {
            ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
            EXPECT_EQ(gateway.lastCall("verifyAccount")->field("account"), "13800000001");
            // The record holds the password as typed: it is hashed like any typed one.
            ASSERT_TRUE(driver.tap(screen->confrimButton()));
            ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
            EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), SkolvaEncrypt::Skolvamd5("fresh-pw1"));
        } else {
            // Gives a verification that was merely queued the chance to be sent, so that an
            // unchanged count means something.
            os::RunLoop::main().runPending();
            EXPECT_EQ(verifications(), verifiesBefore);
            EXPECT_FALSE(screen->isAccountVerified());
        }
        navigation.reset();
        RegisterModel::resetForTesting();
    }
}

TEST_F(LoginScreenTest, AnAccountOfBothRolesIsAskedForItsRoleBeforeTheLogin) {
    // Both statuses are 1 and the role is "0", so the reply does not settle whether a teacher or a
    // parent logs in. That is what brings up the question.
    gateway.onCommand("verifyAccount", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"},
                                       {"teacher_statu", "1"},
                                       {"parent_statu", "1"},
                                       {"user_role", "0"},
                                       {"user_type", "1"}});
    });
    auto screen = launchPastSplash();
    ASSERT_NO_FATAL_FAILURE(submitAccountAndPassword(screen));
    ASSERT_TRUE(driver.findByText("请选择登录角色"));
    // The password has been submitted at this point, and the login is held until the user answers.
    EXPECT_FALSE(gateway.lastCall("loginNew")) << "nothing is sent before the role is chosen";

    ASSERT_TRUE(driver.tapText("家长"));
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
    // Choosing the parent becomes user type "3" in the request, although the verification reply
    // itself named type "1".
    EXPECT_EQ(gateway.lastCall("loginNew")->field("user_type"), "3");
}

TEST_F(LoginScreenTest, AParentLogsInAndTheirChildrenAndClassesAreStored) {
    gateway.onCommand("verifyAccount", [](const ServerCall&) {
        // The reply names role "3" and just one status is 1, so the role is settled and no
        // question may appear.
        return ServerReply::encrypted(
            {{"result", "1"}, {"teacher_statu", "2"}, {"parent_statu", "1"}, {"user_role", "3"}});
    });
    gateway.onCommand("loginNew", [](const ServerCall&) {
        auto reply = loginReply("6001", nlohmann::json::array({{{"id", "81"}, {"name", "小红"}},
                                                               {{"id", "82"}, {"name", "小刚"}}}));
        // The server gives the type as a number here, while it is stored as text: the checks below
        // expect "3" in the record and in the account table.
        reply["data"]["userType"] = 3;
        return ServerReply::encrypted(reply);
    });
    auto screen = launchPastSplash();
    ASSERT_TRUE(driver.type(screen->accountView()->textField(), "13900000001"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); }));
    ASSERT_TRUE(driver.type(screen->passwordView()->textField(), "parent-pw1"));
    ASSERT_TRUE(driver.tap(screen->confrimButton()));
    ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));

    EXPECT_FALSE(driver.findByText("请选择登录角色"));
    EXPECT_EQ(gateway.lastCall("loginNew")->field("user_type"), "3");
    EXPECT_EQ(LoginUserUtil::userId(), "6001");
    EXPECT_EQ(GlobalData::getDisk(KEY_LOGIN_ROLE), "3");
    // Of the two children the first in the reply becomes the current one, so 81 is expected and
    // not 82.
    EXPECT_EQ(GlobalData::getDisk(KEY_CURRENT_CHILERENID), "81");
    const auto children = SqliteDataManager::sharedInstance().queryUserChildrenInfo("6001");
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(LoginUserUtil::getDicFromCurrentSavedUserPlist()->value("userType", ""), "3");
    const auto saved = SqliteDataManager::sharedInstance().queryAllUser();
    ASSERT_TRUE(saved && saved->size() == 1);
    EXPECT_EQ((*saved)[0].value("userType", ""), "3");
    EXPECT_FALSE(sandboxContains("parent-pw1"));
    EXPECT_TRUE(pushedContainer()->loginManager);
}

TEST_F(LoginScreenTest, OnlyAShortScreenMovesTheFormUpWhileTheKeyboardShows) {
    // The top is where the view's frame must stand while the keyboard is up: 0 for a view that
    // stays, a negative value for one moved up.
    struct Case {
        double height;
        double shiftedTop;
    };
    // A height of 480 moves the form up by the keyboard shift, while 568 and 667 leave it at 0.
    // The width is 320 in all three cases, so the height alone makes the difference.
    for (const Case test : {Case{480, -LoginNewController::kKeyboardShift}, Case{568, 0}, Case{667, 0}}) {
        SCOPED_TRACE(test.height);
        // The reset has to come before the size is set, because it would put the screen back to
        // its default. Both precede the launch, which lays the form out for the size it finds.
        resetUi();
        ui::Screen::main().set(320, test.height);
        navigation.reset();
        auto screen = launchPastSplash();
        ASSERT_TRUE(driver.type(screen->accountView()->textField(), "1"));
        EXPECT_EQ(screen->view()->frame().minY(), test.shiftedTop);
        // Giving the keyboard up must undo the shift, and for the taller screens it must not move
        // anything.
        screen->resignKeyboard();
        EXPECT_EQ(screen->view()->frame().minY(), 0);
    }
}

TEST_F(LoginScreenTest, TheAvatarShowsTheLastUserOrThePickedAccount) {
    auto screen = launchPastSplash();
    const auto& circle = screen->iconCircleView();
    ASSERT_TRUE(circle);
    // On a screen 320 points wide the circle measures 0.24 * 320 = 76.8 points. The icon inside is
    // inset by 2.5 on each side, which leaves 71.8.
    const double diameter = 0.24 * ui::Screen::main().width();
    EXPECT_EQ(circle->frame().width(), diameter);
    EXPECT_EQ(circle->frame().midX(), ui::Screen::main().width() / 2);
    EXPECT_EQ(screen->iconView()->superview(), circle);
    EXPECT_EQ(screen->iconView()->frame(), (ui::Rect{2.5, 2.5, diameter - 5, diameter - 5}));
    const auto& picture = screen->iconView()->classIconView();
    EXPECT_FALSE(picture->imageURL()) << "no user yet: the default picture";

    // Calls the list's answer directly, with no list open. The avatar depends just on the address
    // that comes with the picked account.
    screen->onSelectContactWith_withPwd_withUrl("13800000001", "D1G", "http://img.example/head/1.png");
    ASSERT_TRUE(picture->imageURL());
    EXPECT_EQ(picture->imageURL()->absoluteString(), "http://img.example/head/1.png");
    // The second pick has neither password nor address. It has to clear what the first one left,
    // both the picture and the mark of a stored digest.
    screen->onSelectContactWith_withPwd_withUrl("13800000002", "", "");
    EXPECT_FALSE(picture->imageURL()) << "an account without a picture shows the default again";
    EXPECT_FALSE(screen->passwordHoldsStoredDigest()) << "an SMS-code login saved no digest";
}

// Without an address for the avatar the login screen shows its default head, on opening and after picking
// a saved account that has none.
TEST_F(LoginScreenTest, WithoutAnAvatarAddressTheDefaultHeadShows) {
    // No account is saved, so at first there is no address to load a picture from.
    auto screen = launchPastSplash();
    const auto& picture = screen->iconView()->classIconView();
    const auto head = ui::Image::named(LoginNewController::kDefaultAvatar);
    // An image that was not found would still be comparable by name. The size makes sure that
    // there is a real picture behind it.
    ASSERT_GT(head->size().width, 0) << "the app ships its default head";
    // Gives a readable word when no image is set, so a failure prints "nothing" instead of reading
    // through a null pointer.
    const auto shown = [&picture] {
        return picture->image() ? picture->image()->name() : std::string("nothing");
    };
    EXPECT_EQ(shown(), head->name()) << "no user yet";
    screen->onSelectContactWith_withPwd_withUrl("13800000001", "D1G", "http://img.example/head/1.png");
    // The address is set, but no picture has come from it yet. The default head fills the time
    // until then.
    EXPECT_EQ(shown(), head->name()) << "while the picked account's picture loads";
    screen->onSelectContactWith_withPwd_withUrl("13800000002", "", "");
    EXPECT_EQ(shown(), head->name()) << "a saved account without a picture";
}

// ---- A request the end of its account cancels ----

// The login screen outlives the account its request was asked in: when that account ends first, the request
// is cancelled without a reply, and what the screen showed for it goes with it, with no tip.
TEST_F(LoginScreenTest, ARequestTheEndOfItsAccountCancelsTakesItsWaitingViewAlongQuietly) {
    struct Case {
        const char* command;
        // From the screen's start to the request, in the state the command needs.
        std::function<void(LoginNewController&)> ask;
    };
    // Both requests are sent before any login. The second needs a verified account first, so its
    // verification has to be answered without a gate.
    const Case cases[] = {
        {"verifyAccount",
         [this](LoginNewController& screen) {
             ASSERT_TRUE(driver.type(screen.accountView()->textField(), "13800000001"));
             ASSERT_TRUE(driver.tap(screen.confrimButton()));
         }},
        {"sendSMSCode",
         [this](LoginNewController& screen) {
             ASSERT_TRUE(driver.type(screen.accountView()->textField(), "13800000001"));
             ASSERT_TRUE(driver.tap(screen.confrimButton()));
             ASSERT_TRUE(waitUntil([&] { return screen.isAccountVerified(); }));
             ASSERT_TRUE(driver.tap(screen.changeTypeButton()));
             ASSERT_TRUE(driver.tap(screen.codeView()->rightButton()));
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.command);
        // One gate for each case: it holds the reply back, so that the account surely ends while
        // the request is still open.
        auto gate = std::make_shared<ReplyGate>();
        gateway.onCommand(test.command, [gate](const ServerCall&) {
            ServerReply reply = ServerReply::encrypted({{"result", "1"},
                                                        {"teacher_statu", "1"},
                                                        {"parent_statu", "6"},
                                                        {"user_role", "1"},
                                                        {"user_type", "1"}});
            reply.gate = gate;
            return reply;
        });
        auto screen = launchPastSplash();
        ASSERT_NO_FATAL_FAILURE(test.ask(*screen));
        // The request must have reached the server before the scope ends. Otherwise the test would
        // cancel something that was never asked.
        ASSERT_TRUE(waitUntil([&] { return gateway.lastCall(test.command).has_value(); }));
        ASSERT_TRUE(ui::ProgressHUD::forView(screen->view()));

        AccountScope::end();
        os::RunLoop::main().advance(1);
        EXPECT_FALSE(ui::ProgressHUD::forView(screen->view())) << "the waiting view went with its request";
        // Lets the held reply go after the cancellation. Coming this late it must change nothing:
        // no tip about the network and no countdown on the code button.
        gate->open();
        os::RunLoop::main().advance(1);
        EXPECT_FALSE(driver.findByText("网络异常")) << driver.dump();
        EXPECT_EQ(screen->codeView()->rightButton()->currentTitle(), "获取验证码")
            << "no countdown was started";
        // Puts an ordinary reply back in place of the gated one. The next case verifies an account
        // first and needs an answer for it.
        gateway.onCommand(test.command, [](const ServerCall&) {
            return ServerReply::encrypted({{"result", "1"},
                                           {"teacher_statu", "1"},
                                           {"parent_statu", "6"},
                                           {"user_role", "1"},
                                           {"user_type", "1"}});
        });
        navigation.reset();
    }
}

// ---- The end of a registration ----

// A new number registers and leaves the flow the way its Part gives, on a fresh phone or after someone
// else logged in and left: the login screen verifies the new account in its own session, shows it
// verified, and logs it in with the password chosen.
TEST_F(LoginScreenTest, AfterARegistrationTheLoginScreenVerifiesTheNewAccountAndLogsInWithTheChosenPassword) {
    constexpr const char* kRegistered = "13800000077";
    constexpr const char* kChosen = "chosen-pw7";
    // The registration is accepted as it is, since the test is about what the login screen does
    // afterwards.
    gateway.onCommand("registerNew", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"msg", "ok"}});
    });
    // The two ways to begin and the two ways to end are combined into four cases, because the
    // login screen has a different past in each: untouched, or already used by someone who left.
    enum class Before { FirstLaunchPages, ATeacherLoggedInAndLeft };
    enum class End { PlanDeclined, JoinedThenLogIn };
    struct Case {
        const char* name;
        Before before;
        End end;
    };
    const Case cases[] = {
        {"a fresh phone, the plan declined", Before::FirstLaunchPages, End::PlanDeclined},
        {"after a teacher, the plan declined", Before::ATeacherLoggedInAndLeft, End::PlanDeclined},
        {"a fresh phone, 立即登录 after joining", Before::FirstLaunchPages, End::JoinedThenLogIn},
        {"after a teacher, 立即登录 after joining", Before::ATeacherLoggedInAndLeft, End::JoinedThenLogIn},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RegisterModel::resetForTesting();
        std::shared_ptr<LoginNewController> screen;
        if (test.before == Before::FirstLaunchPages) {
            // An earlier case may have written the key, so it is removed to get the introduction
            // pages again. Dragging past the last one then leads to the login screen.
            os::UserDefaults::standard()->removeObjectForKey("IS_FIRST_LAUNCH");
            screen = launch();
            const auto pages =
                std::dynamic_pointer_cast<NewFeatureViewController>(navigation->topViewController());
            ASSERT_TRUE(pages);
            pages->scroller()->setContentOffset({ui::Screen::main().width() * 2 + 21, 0});
            pages->scrollViewDidEndDragging(*pages->scroller(), false);
        } else {
            screen = launchPastSplash();
            ASSERT_NO_FATAL_FAILURE(submitAccountAndPassword(screen));
            ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; }));
            // Leaves by way of an account switch, and the second after it gives the stack time to
            // return to the login screen, which is checked below.
            AccountScope::leaveToLogin(AccountScope::Road::AccountSwitch);
            os::RunLoop::main().advance(1);
        }
        ASSERT_EQ(navigation->topViewController(), screen);

        const auto verifications = [&] {
            const auto calls = gateway.calls();
            return std::count_if(calls.begin(), calls.end(),
                                 [](const ServerCall& call) { return call.command == "verifyAccount"; });
        };
        // The teacher's login has already sent a verification in two of the cases, so the check
        // below compares with this count and not with 0.
        const auto verificationsBefore = verifications();
        if (test.end == End::PlanDeclined) {
            // Opens the registration by calling the button's action. The screens after it are
            // filled in and tapped like a user would.
            screen->registerClicked();
            os::RunLoop::main().advance(1);
            const auto registration =
                std::dynamic_pointer_cast<RegisterNewController>(navigation->topViewController());
            ASSERT_TRUE(registration);
            ASSERT_TRUE(driver.type(registration->phoneView()->textField(), kRegistered));
            ASSERT_TRUE(driver.type(registration->codeView()->textField(), "123456"));
            ASSERT_TRUE(driver.type(registration->passwordView()->textField(), kChosen));
            ASSERT_TRUE(driver.tap(registration->registerButton()));
            // The question about the plan appears once the registration has been answered.
            // Declining it ends the flow and returns to the login screen.
            ASSERT_TRUE(waitUntil([&] { return driver.findByText("现在订购") != nullptr; }));
            ASSERT_TRUE(driver.tapText("暂不"));
        } else {
            // The joining record as the registration left it, and the joining's screens above the login.
            auto& model = RegisterModel::shared();
            // These three values are what the login screen takes over. With the flow marked as a
            // registration it fills in the account and verifies it by itself.
            model.setAccount(kRegistered);
            model.setPassword(kChosen);
            model.setModelClass(RegisterModel::Registration);
            navigation->pushViewController(ui::make<ui::ViewController>(), false);
            // Two screens lie over the login screen, so the tap on the log-in button has to take
            // both away, not just the top one.
            navigation->pushViewController(JoinSuccessViewController::initWithIsPassAudit(true), false);
            ASSERT_TRUE(driver.tapText("立即登录")) << driver.dump();
        }

        ASSERT_TRUE(waitUntil([&] { return screen->isAccountVerified(); })) << driver.dump();
        EXPECT_EQ(navigation->topViewController(), screen);
        // Exactly one more verification: the new account must be asked about once, and not again
        // when the screen reappears.
        EXPECT_EQ(verifications(), verificationsBefore + 1);
        EXPECT_EQ(gateway.lastCall("verifyAccount")->field("account"), kRegistered);
        EXPECT_EQ(screen->accountView()->text(), kRegistered);
        EXPECT_EQ(screen->confrimButton()->currentTitle(), "登录");
        EXPECT_FALSE(ui::ProgressHUD::forView(screen->view())) << "no waiting view is left over the form";
        // One tap and no typing: the password chosen in the registration is already in the form
        // and is hashed as a typed one.
        ASSERT_TRUE(driver.tap(screen->confrimButton()));
        ASSERT_TRUE(waitUntil([&] { return pushedContainer() != nullptr; })) << driver.dump();
        EXPECT_EQ(gateway.lastCall("loginNew")->field("account"), kRegistered);
        EXPECT_EQ(gateway.lastCall("loginNew")->field("password"), SkolvaEncrypt::Skolvamd5(kChosen));

        // Ends this case's login, so that the next one starts with nobody logged in and with a new
        // stack.
        AccountScope::leaveToLogin(AccountScope::Road::AccountSwitch);
        os::RunLoop::main().advance(1);
        navigation.reset();
    }
}

}  // namespace
}  // namespace lumesca::test
