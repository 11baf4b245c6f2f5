#include <gtest/gtest.h>

#include "MainTabBarFixture.h"
#include "account/LoginManager.h"
#include "account/LoginStatusAlertView.h"
#include "account/RegisterModel.h"
#include "foundation/LoginUserUtil.h"
#include "frame/MainTabBarViewController.h"
#include "frame/SideslipView.h"
#include "frame/SideslipViewController.h"
#include "frame/SliderButton.h"
#include "frame/XTNavigationController.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/ProcessExit.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "profile/ExpWebViewController.h"
#include "profile/MyViewComtroller.h"
#include "profile/RoleButton.h"
#include "screens/MainDataModel.h"
#include "screens/MainTabBarVersionCheck.h"
#include "screens/WebViewViewController.h"
#include "support/RequestFaults.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

// Keeps the login screen and the root stack as members, so a test can ask which screen a logout
// returned to. Requested exit codes are collected here instead of ending the test process.
class SideslipViewControllerTest : public MainTabBarFixture {
  protected:
    void SetUp() override {
        MainTabBarFixture::SetUp();
        // The register model is shared by the whole process. An account left by one test would
        // break the checks for an empty account in another, so it is reset at both ends.
        RegisterModel::resetForTesting();
        registerStandIns({"KXMyBagMainVC", "ClassNetViewController", "ChangePwdViewController",
                          "EditDetailViewController", "FeedbackViewController", "AbouViewController",
                          "TipViewController", "NewOrderViewController"});
        // The handler captures this fixture, so TearDown has to restore the original before the
        // fixture is destroyed.
        os::setExitHandler([this](int code) { exitCodes.push_back(code); });
    }
    void TearDown() override {
        os::restoreExitHandler();
        RegisterModel::resetForTesting();
        MainTabBarFixture::TearDown();
    }

    // As the login screen does it: the tab root and the container made by name, the container pushed
    // without animation on the root stack above the login screen.
    std::shared_ptr<SideslipViewController> showContainer(std::shared_ptr<LoginManager> manager = nullptr) {
        // Both members are replaced on each call, so a loop that calls this again compares against
        // the new login screen and the new stack, not those of the previous pass.
        loginScreen = ui::make<ui::ViewController>();
        root = ui::make<XTNavigationController>(loginScreen);
        driver.setRoot(root);
        auto& registry = ui::ClassRegistry::shared();
        auto container = registry.create<SideslipViewController>("SideslipViewController");
        // An ASSERT cannot be used here because it returns without a value and this function
        // returns a pointer. The failure is recorded, and null is handed back instead.
        EXPECT_TRUE(container);
        if (!container) {
            return nullptr;
        }
        // The tab root and the manager go in before the push, because the view tree and any plan
        // notice are expected to be in place when this function returns.
        container->setMainViewController(registry.createController("MainTabBarViewController"));
        container->setLoginManager(std::move(manager));
        root->pushViewController(container, false);
        runPending();
        return container;
    }

    // Saves the auto-login record a password login leaves behind.
    static void saveAutoLogin() {
        // A failed assertion leaves only this helper, not the calling test. The flag starts as
        // "1", so a later "0" proves that something switched it off.
        ASSERT_TRUE(LoginUserUtil::saveUserToAutoPlist(
            {{"userName", "13800000001"}, {"passWord", "D1GEST"}, {"autoLogin", "1"}, {"isLogined", "1"}}));
    }
    static std::string autoLoginFlag() {
        // An empty string covers both no saved record and a record without the flag. A result of
        // "0" therefore means that the record still exists and has been turned off.
        const auto record = LoginUserUtil::getDicFromCurrentSavedUserPlist();
        return record && record->contains("autoLogin") ? record->at("autoLogin").get<std::string>() : "";
    }

    std::shared_ptr<TabRootScreenStandIn> topStandIn() const {
        return std::dynamic_pointer_cast<TabRootScreenStandIn>(root->topViewController());
    }
    // Gives one alert or null and says nothing about how many there are. Tests that care about
    // duplicates count with findAll.
    std::shared_ptr<CommonAlertView> alert() const { return driver.find<CommonAlertView>(); }
    // Taps the menu row, as a person does once the menu shows.
    void tapMenuRow(const SideslipViewController& container, int row) {
        // The row is a position in the menu as currently shown, so the same number can mean
        // different entries depending on the stored flags.
        ASSERT_TRUE(container.leftView()->tableView()->tapRow({0, row}));
    }

    std::shared_ptr<ui::ViewController> loginScreen;
    std::shared_ptr<XTNavigationController> root;
    std::vector<int> exitCodes;
};

TEST_F(SideslipViewControllerTest, TheTabRootIsTheMainViewInItsOwnStackAboveTheMenu) {
    storeLogin("1");
    const auto container = showContainer();
    ASSERT_TRUE(container->tabbarControl());
    EXPECT_EQ(container->mainControl()->viewControllers().front(), container->tabbarControl());
    // The cast gives both shared pointers the same delegate type, so the comparison is about the
    // object and not about which base class it is seen through.
    EXPECT_EQ(container->tabbarControl()->m_delegate(),
              std::static_pointer_cast<MainTabBarViewControllerDelegate>(container));
    const auto& subviews = container->view()->subviews();
    // Must be fatal: with fewer than two subviews, size() - 2 would wrap round to a huge unsigned
    // index below.
    ASSERT_GE(subviews.size(), 2u);
    // Later subviews are drawn above earlier ones, so the main view being last and the menu next
    // to last means the main view covers the menu.
    EXPECT_EQ(subviews.back(), container->mainControl()->view());
    EXPECT_EQ(subviews[subviews.size() - 2], container->leftView());
    // The tab root appeared with the container and ran its first-appearance step.
    EXPECT_TRUE(container->tabbarControl()->isCheckedLattice());
    EXPECT_FALSE(container->isMenuShown());
}

TEST_F(SideslipViewControllerTest, TheMenuShowsBesideTheShrunkMainViewAndATapOnTheMainViewHidesIt) {
    storeLogin("1");
    const auto container = showContainer();
    const auto main = container->mainControl()->view();

    container->onShowLeftView();
    EXPECT_TRUE(container->isMenuShown());
    // Transform and alpha already hold their end values straight after the call, before any time
    // has passed. The shift is 0.6 * 375 = 225.
    EXPECT_DOUBLE_EQ(main->transform().a, SideslipViewController::kMenuShownScale);
    EXPECT_DOUBLE_EQ(main->transform().tx, 0.6 * 375);
    EXPECT_DOUBLE_EQ(container->leftView()->alpha(), 1.0);
    // The cover that catches taps arrives only once the showing has finished, so it is absent here
    // and present after the second has passed.
    EXPECT_FALSE(main->viewWithTag(SideslipViewController::kMainViewCoverTag));
    advance(1.0);
    const auto cover = main->viewWithTag(SideslipViewController::kMainViewCoverTag);
    ASSERT_TRUE(cover);

    const auto coverButton = std::dynamic_pointer_cast<ui::Button>(cover);
    ASSERT_TRUE(coverButton);
    coverButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Hiding mirrors showing: the state, transform and alpha change at once, and the cover is
    // checked for removal after time has passed.
    EXPECT_FALSE(container->isMenuShown());
    EXPECT_TRUE(main->transform().isIdentity());
    EXPECT_DOUBLE_EQ(container->leftView()->alpha(), SideslipViewController::kMenuHiddenAlpha);
    advance(1.0);
    EXPECT_FALSE(main->viewWithTag(SideslipViewController::kMainViewCoverTag));

    // The menu button of a screen the menu opened goes back to the menu.
    root->pushViewController(ui::make<ui::ViewController>(), false);
    // Going back takes two steps, a pop and then a delayed showing of the menu. Halfway through
    // the delay the menu must still be hidden; the further second covers the rest.
    container->onBackAnaShowSliderView();
    advance(SideslipViewController::kShowMenuAfterPopDelay / 2);
    EXPECT_FALSE(container->isMenuShown());
    advance(1.0);
    EXPECT_EQ(root->topViewController(), container);
    EXPECT_TRUE(container->isMenuShown());
}

TEST_F(SideslipViewControllerTest, TabScreensMenuRequestsStopAtTheTabRoot) {
    storeLogin("1");
    const auto container = showContainer();
    const auto home =
        std::dynamic_pointer_cast<TabRootScreenStandIn>(container->tabbarControl()->viewControllers()[0]);
    ASSERT_TRUE(home);
    ASSERT_TRUE(home->m_delegate.lock());
    // The request goes to the tab screen's own delegate and not to the container. The wait
    // afterwards would reveal a menu that opened late.
    home->m_delegate.lock()->onShowSliderView();
    advance(1.0);
    EXPECT_FALSE(container->isMenuShown());
}

// One tap on the menu together with the stored flags that shape it. The flags matter twice: they
// decide which rows exist, and whether the tapped row opens its screen or shows a tip.
struct MenuRowCase {
    const char* name;
    bool planOpen;
    bool visitor;
    bool registered;
    // Depends on the flags. Without them, switch account is row 1 and exit is row 4; with the plan
    // open, class network takes row 1 and they move to 2 and 5.
    int row;
    const char* pushed;  // the screen made and pushed, or null
    const char* tip;     // the tip shown, or null
    int alertTag;        // the alert shown, or 0
};

TEST_F(SideslipViewControllerTest, MenuRowsFollowTheRowsTheMenuShows) {
    // The registered flag also adds the class network row, which is why change password is row 3
    // there but row 2 for a plain visitor. Class network then answers with a tip instead of its
    // screen.
    const MenuRowCase cases[] = {
        {"my bag", false, false, false, 0, "KXMyBagMainVC", nullptr, 0},
        {"my bag with plan", true, false, false, 0, "KXMyBagMainVC", nullptr, 0},
        {"class network", true, false, false, 1, "ClassNetViewController", nullptr, 0},
        {"class network, registered", false, false, true, 1, nullptr,
         "尊敬的用户，该功能需要您开通Lattice才能使用。", 0},
        {"switch account without plan", false, false, false, 1, nullptr, nullptr,
         SideslipViewController::kSwitchAccountAlertTag},
        {"switch account with plan", true, false, false, 2, nullptr, nullptr,
         SideslipViewController::kSwitchAccountAlertTag},
        {"change password", false, false, false, 2, "ChangePwdViewController", nullptr, 0},
        {"change password, registered", false, false, true, 3, nullptr, SideslipView::kNotForVisitorsText, 0},
        {"change password, visitor", false, true, false, 2, nullptr, SideslipView::kNotForVisitorsText, 0},
        {"exit without plan", false, false, false, 4, nullptr, nullptr,
         SideslipViewController::kExitAlertTag},
        {"exit with plan", true, false, false, 5, nullptr, nullptr, SideslipViewController::kExitAlertTag},
    };
    for (const auto& menuRow : cases) {
        SCOPED_TRACE(menuRow.name);
        storeLogin("1");
        auto defaults = os::UserDefaults::standard();
        // The flags are stored before the container is built, so that its menu is made with the
        // rows this case counts on.
        defaults->setObject("KEY_ISOPEN_LATTICE", menuRow.planOpen ? 1 : 0);
        defaults->setObject("KEY_ORGIN", menuRow.registered ? 1 : 0);
        LoginUserUtil::setIsVisitor(menuRow.visitor);
        const auto container = showContainer();
        container->onShowLeftView();
        advance(1.0);

        tapMenuRow(*container, menuRow.row);
        // Holds for every row in the table, including those that end in just a tip or an alert.
        EXPECT_FALSE(container->isMenuShown());
        const auto top = topStandIn();
        if (menuRow.pushed) {
            ASSERT_TRUE(top);
            EXPECT_EQ(top->madeAs, menuRow.pushed);
            // Class network is configured through its type. The other pushed screens get the
            // container as their delegate and a mark that they were opened from the side menu.
            if (top->madeAs == "ClassNetViewController") {
                EXPECT_EQ(top->type, "1");
            } else {
                EXPECT_EQ(top->m_delegate.lock(),
                          std::static_pointer_cast<BaseViewControllerDelegate>(container));
                EXPECT_TRUE(top->fromSide);
            }
            // My bag carries a second mark, entryFromSide, in addition to the common fromSide.
            if (top->madeAs == "KXMyBagMainVC") {
                EXPECT_EQ(top->entryFromSide, true);
            }
        } else {
            EXPECT_EQ(root->topViewController(), container);
        }
        // With a null tip both sides are false without a search, so this line looks only for tips
        // that are expected.
        EXPECT_EQ(menuRow.tip != nullptr, menuRow.tip && driver.findByText(menuRow.tip) != nullptr);
        const auto shown = alert();
        // No alert counts as tag 0, so a single comparison covers both the wrong alert and an
        // unexpected one.
        EXPECT_EQ(shown ? shown->tag() : 0, menuRow.alertTag);
        if (shown) {
            // Taken down without an answer, because answering could switch the account or exit.
            // Left in place, it could be found by the next pass.
            shown->removeFromSuperview();
        }
        // Gives a shown tip time to disappear before the next case searches the window.
        advance(5.0);
    }
}

// A null screen means that the tip for visitors is expected in its place.
struct MenuButtonCase {
    int tag;
    bool registered;
    const char* pushed;
};

TEST_F(SideslipViewControllerTest, MenuButtonsOpenTheirPagesByTag) {
    // Being registered blocks only the edit page among these cases: tag 0 gives the tip, while tag
    // 2 still opens its page with the same flag set.
    const MenuButtonCase cases[] = {{0, false, "EditDetailViewController"},
                                    {0, true, nullptr},
                                    {1, false, "FeedbackViewController"},
                                    {2, true, "AbouViewController"}};
    for (const auto& button : cases) {
        SCOPED_TRACE(button.tag);
        storeLogin("3");
        os::UserDefaults::standard()->setObject("KEY_ORGIN", button.registered ? 1 : 0);
        const auto container = showContainer();
        auto& menu = *container->leftView();
        const auto pressed = button.tag == 0   ? menu.settingBtn()
                             : button.tag == 1 ? menu.feedBackBtn()
                                               : menu.aboutBtn();
        // The delegate method is called directly with the button, so this checks the choice made
        // by tag and not the wiring of the tap.
        container->settingBtnActionDelegate(pressed.get());
        const auto top = topStandIn();
        EXPECT_EQ(top ? top->madeAs : "", button.pushed ? button.pushed : "");
        // Page and tip exclude each other: the tip must be there exactly when no page was pushed,
        // which also catches a tip left over from an earlier pass.
        EXPECT_EQ(!button.pushed, driver.findByText(SideslipView::kNotForVisitorsText) != nullptr);
        advance(5.0);
    }
    // No button: nothing.
    const auto container = showContainer();
    container->settingBtnActionDelegate(nullptr);
    EXPECT_EQ(root->topViewController(), container);
}

TEST_F(SideslipViewControllerTest, TheSignInButtonAndTheRoleBadgeOpenTheirWebPagesAboveTheContainer) {
    storeLogin("1");
    const auto container = showContainer();
    // The notification supplies what the button later opens. Its name value becomes the title of
    // the web page, as checked below.
    os::NotificationCenter::defaultCenter().post(SideslipView::kSignInNotification,
                                                 {{"url", "http://127.0.0.1:9/sign"}, {"name", "每日签到"}});
    ASSERT_TRUE(container->leftView()->signInButton());
    container->leftView()->signInButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    const auto signIn = std::dynamic_pointer_cast<WebViewViewController>(root->topViewController());
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->title(), "每日签到");
    // Back to the container first, so that the next top screen can only come from the role badge.
    root->popViewController(false);

    container->leftView()->roleButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    const auto experience = std::dynamic_pointer_cast<ExpWebViewController>(root->topViewController());
    ASSERT_TRUE(experience);
    // The page reports back to the badge that opened it and not to the container.
    EXPECT_EQ(experience->delegate.lock(),
              std::static_pointer_cast<ExpWebViewDeleagte>(container->leftView()->roleButton()));
}

// ---- Leaving ----

struct LoginEndedCase {
    // One way for a login to end, with the two flags that decide whether the user is asked about
    // it.
    const char* notification;
    bool visitor;
    bool registered;
    const char* title;  // null: no alert
};

TEST_F(SideslipViewControllerTest, AnEndedLoginAsksOnceAndOkReturnsToTheLoginScreenLoggedOut) {
    // An expired token is announced to visitors too. A login on another device is not announced to
    // a plain visitor, but it is to a visitor who is also registered, as the last two rows show.
    const LoginEndedCase cases[] = {
        {"TOKEN_OUTDATE", false, false, "当前账户过期"},
        {"TOKEN_OUTDATE", true, false, "当前账户过期"},
        {"KEY_RELOGIN_ACCOUNT_USED", false, false, "当前账户已在其它设备登录"},
        {"KEY_RELOGIN_ACCOUNT_USED", true, true, "当前账户已在其它设备登录"},
        {"KEY_RELOGIN_ACCOUNT_USED", true, false, nullptr},
    };
    for (const auto& ended : cases) {
        SCOPED_TRACE(std::string(ended.notification) + (ended.visitor ? " visitor" : ""));
        storeLogin("1");
        saveAutoLogin();
        LoginUserUtil::setIsVisitor(ended.visitor);
        os::UserDefaults::standard()->setObject("KEY_ORGIN", ended.registered ? 1 : 0);
        NewMsgManager::sharedInstance().startGetNewMsgTimer();
        // The counter keeps running through the loop, so a pass measures its own logout against
        // the value at its start.
        const int logoutsBefore = chat->logouts;
        const auto container = showContainer();
        // The menu's state does not matter.
        container->onShowLeftView();

        os::NotificationCenter::defaultCenter().post(ended.notification);
        // Posted twice on purpose: the second notice must not stack another alert on the first.
        os::NotificationCenter::defaultCenter().post(ended.notification);
        if (!ended.title) {
            EXPECT_FALSE(alert());
            continue;
        }
        ASSERT_EQ(driver.findAll<CommonAlertView>().size(), 1u);
        EXPECT_EQ(alert()->tag(), SideslipViewController::kLoginEndedAlertTag);
        EXPECT_TRUE(driver.findByText(ended.title));
        EXPECT_TRUE(driver.findByText("请重新登录"));
        // Until answered, the user stays where they are.
        advance(60);
        // A minute without an answer must change nothing; only the tap below leads back to the
        // login screen.
        EXPECT_EQ(root->topViewController(), container);

        ASSERT_TRUE(driver.tapText("好"));
        advance(1.0);
        EXPECT_EQ(root->topViewController(), loginScreen);
        EXPECT_EQ(chat->logouts, logoutsBefore + 1);
        EXPECT_FALSE(NewMsgManager::sharedInstance().isTimerRunning());
        // A visitor's logout leaves the saved record alone, so the second row still reads "1"
        // afterwards, while an ordinary account ends with "0".
        EXPECT_EQ(autoLoginFlag(), ended.visitor ? "1" : "0");
        // The expectation on the timer is not fatal, so this stops a timer that is still running
        // before it reaches the next pass.
        NewMsgManager::sharedInstance().endTimer();
        LoginUserUtil::setIsVisitor(false);
    }
}

TEST_F(SideslipViewControllerTest, PopToLoginLeavesTheAccountAndEndsTheJoiningFlow) {
    storeLogin("1");
    saveAutoLogin();
    const auto container = showContainer();
    // Stands for a joining flow that was begun and not finished, which the return to login has to
    // clear.
    RegisterModel::shared().setAccount("13800000003");
    // Unlike an ended login, this notification asks nothing: no alert is answered before the login
    // screen is back on top.
    os::NotificationCenter::defaultCenter().post("PoPToLogin");
    advance(1.0);
    EXPECT_EQ(root->topViewController(), loginScreen);
    EXPECT_EQ(chat->logouts, 1);
    EXPECT_EQ(autoLoginFlag(), "1") << "the same person is asked to log in again: the automatic login stays";
    EXPECT_EQ(RegisterModel::shared().account(), "");
}

TEST_F(SideslipViewControllerTest, SwitchingAccountLogsOutAndCancelLeavesEverything) {
    storeLogin("1");
    saveAutoLogin();
    const auto container = showContainer();
    // Left by an opening of the plan from the menu.
    RegisterModel::shared().setAccount("13800000003");
    container->logoutBtnClicked();
    ASSERT_TRUE(driver.findByText("确认要切换帐号吗？"));
    ASSERT_TRUE(driver.tapText("取消"));
    // Cancelling must leave the screen, the automatic login and the register model's account
    // exactly as they were.
    EXPECT_EQ(root->topViewController(), container);
    EXPECT_EQ(autoLoginFlag(), "1");
    EXPECT_EQ(RegisterModel::shared().account(), "13800000003");

    // The list is filled before the confirmed switch, so finding it empty afterwards proves that
    // the switch cleared it.
    MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array({{{"class_id", "31"}}}));
    container->logoutBtnClicked();
    ASSERT_TRUE(driver.tapText("确定"));
    advance(1.0);
    EXPECT_EQ(root->topViewController(), loginScreen);
    EXPECT_EQ(autoLoginFlag(), "0");
    EXPECT_EQ(chat->logouts, 1);
    EXPECT_EQ(MainDataModel::sharedInstance().arrHideGroup(), nlohmann::json::array())
        << "the account's hidden classes leave with it";
    EXPECT_EQ(RegisterModel::shared().account(), "") << "the next account must not be billed for this one";
}

// The account switch's own step on the saved login, as the side menu and the my tab name it.
TEST_F(SideslipViewControllerTest, ResettingTheAccountRecordTurnsOffOnlyASavedAutomaticLogin) {
    // With no record saved, the reset must not create one: the helper has to return an empty
    // string here, not "0".
    SideslipViewController::resetAccountPlist();
    EXPECT_EQ(autoLoginFlag(), "") << "a phone nobody logged in on is given no saved login";
    // Both are static functions of the same type, so one list of function pointers can hold them.
    // The record is saved again in each pass because the previous reset turned the flag off.
    for (const auto reset : {&SideslipViewController::resetAccountPlist, &MyViewComtroller::resetAccountPlist}) {
        saveAutoLogin();
        reset();
        EXPECT_EQ(autoLoginFlag(), "0");
    }
}

// A container left behind by a logout would still answer TOKEN_OUTDATE: a second alert over the next
// login's, whose "好" logs the new session out.
TEST_F(SideslipViewControllerTest, ALoggedOutContainerIsGoneSoOnlyTheNextLoginAnswersAnExpiry) {
    storeLogin("1");
    saveAutoLogin();
    // Weak pointers watch the container and its tab root without keeping them alive, so expired()
    // shows whether anything else still holds them.
    std::weak_ptr<SideslipViewController> firstContainer;
    std::weak_ptr<MainTabBarViewController> firstTabRoot;
    {
        // This strong reference has to end with the block; otherwise the test itself would keep
        // the container alive and the expiry checks would fail.
        const auto first = showContainer();
        firstContainer = first;
        firstTabRoot = first->tabbarControl();
        first->logoutBtnClicked();
        ASSERT_TRUE(driver.tapText("确定"));
        advance(1.0);
        ASSERT_EQ(root->topViewController(), loginScreen);
    }
    // Queued work may still hold a reference to the popped screens, so it is run before they are
    // checked.
    runPending();
    EXPECT_TRUE(firstContainer.expired());
    EXPECT_TRUE(firstTabRoot.expired());
    os::NotificationCenter::defaultCenter().post("TOKEN_OUTDATE");
    // With the first container gone and no other one built yet, the notice has nobody to answer
    // it.
    EXPECT_FALSE(alert());

    // The next login pushes a new container on the same root stack, as the login screen does.
    auto& registry = ui::ClassRegistry::shared();
    // Built by hand because showContainer would replace the root stack, and the point is a second
    // login on the same one.
    const auto second = registry.create<SideslipViewController>("SideslipViewController");
    ASSERT_TRUE(second);
    second->setMainViewController(registry.createController("MainTabBarViewController"));
    root->pushViewController(second, false);
    runPending();
    os::NotificationCenter::defaultCenter().post("TOKEN_OUTDATE");
    // Exactly one alert shows that only the new container answered. Once it is answered, no second
    // alert may be waiting behind it.
    EXPECT_EQ(driver.findAll<CommonAlertView>().size(), 1u);
    ASSERT_TRUE(driver.tapText("好"));
    advance(1.0);
    EXPECT_EQ(root->topViewController(), loginScreen);
    EXPECT_FALSE(alert());
}

TEST_F(SideslipViewControllerTest, ExitingLogsOutOfChatAndEndsTheProcessAfterTheWindowCurlsAway) {
    storeLogin("1");
    const auto container = showContainer();
    container->showExitTip();
    ASSERT_TRUE(driver.findByText("确认要退出应用？"));
    ASSERT_TRUE(driver.tapText("取消"));
    // Cancelling closes the question, so the alert tapped next belongs to the second call.
    EXPECT_FALSE(alert());

    container->showExitTip();
    ASSERT_TRUE(driver.tapText("确定"));
    // The chat logout happens straight away, while the exit waits for the animation. The window
    // width already reads 0 because the end value is set when the animation starts.
    EXPECT_EQ(chat->logouts, 1);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(driver.window()->bounds().size.width, 0);
    advance(SideslipViewController::kExitAnimationDuration);
    // Comparing the whole list checks the code and also that exit was requested just once.
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

// ---- Version check from the menu ----

struct MenuVersionCase {
    const char* name;
    const char* code;
    const char* update;
    const char* force;
    int alertTag;    // 0: none
    bool latestTip;  // "已经是最新版本"
};

TEST_F(SideslipViewControllerTest, TheMenusVersionCheckTellsDifferingVersionsWithoutAFlagAreTheLatest) {
    // An equal version silences both flags, as the first row shows. Otherwise the flags decide and
    // the direction does not: 7 without a flag is called the latest just like 21, and 19 with the
    // force flag is still forced.
    const MenuVersionCase cases[] = {
        {"equal", "20", "1", "1", 0, false},
        {"newer, no flag", "21", "0", "0", 0, true},
        {"older, no flag", "7", "0", "0", 0, true},
        {"newer, optional", "21", "1", "0", SideslipViewController::kOptionalUpdateAlertTag, false},
        {"older, forced", "19", "0", "1", SideslipViewController::kForcedUpdateAlertTag, false},
    };
    for (const auto& version : cases) {
        SCOPED_TRACE(version.name);
        storeLogin("1");
        // The opened addresses are compared as a complete list, so those from an earlier pass must
        // be dropped.
        os::URLOpener::shared().reset();
        const auto container = showContainer();
        // The tab root's own check, answered with the same version, comes first.
        ASSERT_TRUE(waitUntil([&] { return !container->tabbarControl()->m_trackViewURL().empty(); }));
        // Set only after the tab root's own check has finished; earlier, that check would receive
        // this reply and could show an alert of its own.
        answerOnGateway("uploadversion", versionReply({{"versionCode", version.code},
                                                       {"update", version.update},
                                                       {"forceUpdate", version.force},
                                                       {"url", "https://store.test/menu"},
                                                       {"description", "新功能"}}));
        // Counted after the tab root's request, so one more call can be put down to the menu row.
        const auto calls = gatewayCalls("uploadversion");
        // Without the plan row, the version check sits at row 3, between change password at 2 and
        // exit at 4.
        tapMenuRow(*container, 3);
        ASSERT_TRUE(waitForGatewayCalls("uploadversion", calls + 1));
        // The reply's store address is taken before anything is shown, so it marks the reply as handled.
        ASSERT_TRUE(waitUntil([&] { return container->m_trackViewURL() == "https://store.test/menu"; }));
        runPending();

        EXPECT_EQ(driver.findByText(VersionUpdateOffer::kLatestVersionTip) != nullptr, version.latestTip);
        const auto shown = alert();
        EXPECT_EQ(shown ? shown->tag() : 0, version.alertTag);
        // The optional offer can be put off, and doing so must open nothing. The forced one is
        // centred, and accepting it opens the address from the reply.
        if (shown && version.alertTag == SideslipViewController::kOptionalUpdateAlertTag) {
            EXPECT_EQ(shown->contentLabel()->text(), "有新版本,更新信息如下:\r\n新功能\r\n是否升级？");
            ASSERT_TRUE(driver.tapText("稍后升级"));
            EXPECT_TRUE(os::URLOpener::shared().openedURLs().empty());
        } else if (shown) {
            EXPECT_TRUE(shown->isCenter());
            ASSERT_TRUE(driver.tapText("马上升级"));
            EXPECT_EQ(os::URLOpener::shared().openedURLs(),
                      std::vector<std::string>{"https://store.test/menu"});
        }
        EXPECT_EQ(container->m_trackViewURL(), "https://store.test/menu");
        advance(5.0);
        // Puts back the same-version answer, because the next container's tab root makes its own
        // check first and the loop waits for that to finish.
        answerOnGateway("uploadversion",
                        versionReply({{"versionCode", kInstalledBuild}, {"url", kSameVersionUrl}}));
    }
}

// ---- Plan-status notices ----

struct NoticeCase {
    const char* name;
    const char* userType;
    const char* parentStatus;
    const char* teacherStatus;
    bool orderAlert;
    // Three outcomes in one field: empty for no notice, false for the parent's wording and true
    // for the teacher's.
    std::optional<bool> reviewNoticeForTeacher;  // none: no review notice
};

TEST_F(SideslipViewControllerTest, TheLoginsPlanStatusDecidesTheNotice) {
    // Only the status belonging to the user's own role counts. A parent with status 1 gets no
    // notice although the teacher status is 5, and role 2 gets none with 5 in both.
    const NoticeCase cases[] = {
        {"parent to order", "3", "5", "5", true, std::nullopt},
        {"parent in review", "3", "2", "", false, false},
        {"parent in second review", "3", "3", "", false, false},
        {"parent with plan", "3", "1", "5", false, std::nullopt},
        {"teacher in review", "1", "5", "5", false, true},
        {"teacher with plan", "1", "5", "1", false, std::nullopt},
        {"other role", "2", "5", "5", false, std::nullopt},
    };
    for (const auto& notice : cases) {
        SCOPED_TRACE(notice.name);
        storeLogin(notice.userType);
        auto manager = std::make_shared<LoginManager>();
        // The notice is driven by the manager's values, so they are filled in before the container
        // receives it.
        manager->user_type = notice.userType;
        manager->parent_statu = notice.parentStatus;
        manager->teacher_statu = notice.teacherStatus;
        manager->create_date = "2026-12-01 08:00:00";
        // The returned pointer can be dropped because the root stack keeps the container alive.
        showContainer(manager);

        const auto order = alert();
        EXPECT_EQ(order != nullptr, notice.orderAlert);
        if (order) {
            EXPECT_EQ(order->tag(), SideslipViewController::kOrderPlanAlertTag);
            EXPECT_FALSE(order->isCenter());
            ASSERT_TRUE(driver.tapText("暂不"));
            EXPECT_FALSE(alert());
            // Declining the order must not start the phone check, so no request may have gone out.
            EXPECT_EQ(gatewayCalls("isOtherNet"), 0u);
        }
        const auto review = driver.find<LoginStatusAlertView>();
        EXPECT_EQ(review != nullptr, notice.reviewNoticeForTeacher.has_value());
        if (review) {
            EXPECT_EQ(review->isTeacher(), *notice.reviewNoticeForTeacher);
            EXPECT_EQ(review->createDate(), "2026-12-01 08:00:00");
            // Removed by hand so that the next case's search cannot find this notice.
            review->removeFromSuperview();
        }
    }
}

// One gateway reply to the phone check and where it leads. The last two fields have defaults, so
// rows without a tip or a connection fault can leave them out.
struct OrderingCase {
    const char* name;
    nlohmann::json reply;
    const char* pushed;
    const char* tip = nullptr;  // nullptr: none looked for
    test::LoopbackFault::Kind fault = test::LoopbackFault::Kind::None;
};

TEST_F(SideslipViewControllerTest, OrderingChecksThePhoneAndOpensTheCarriersTipOrTheOpeningScreens) {
    // Only the number -1 leads to the carrier's tip; the text "-1" opens the ordering screen, as 0
    // does. A refusal pushes nothing, and neither does a dropped connection, which shows a network
    // tip.
    const OrderingCase cases[] = {
        {"other network", {{"result", "1"}, {"is_other_net", -1}}, "TipViewController"},
        {"own network", {{"result", "1"}, {"is_other_net", 0}}, "NewOrderViewController"},
        {"other network as text", {{"ret", "0"}, {"is_other_net", "-1"}}, "NewOrderViewController"},
        {"refused", {{"result", "0"}, {"msg", "失败"}}, nullptr},
        {"cut off", {{"result", "1"}, {"is_other_net", 0}}, nullptr, "网络异常", test::LoopbackFault::Kind::Reset},
    };
    for (const auto& ordering : cases) {
        SCOPED_TRACE(ordering.name);
        // An earlier pass may have filled the model on its way to the ordering screen, so it is
        // emptied before the checks for an untouched one.
        RegisterModel::resetForTesting();
        storeLogin("3");
        os::UserDefaults::standard()->setObject("account", "13800000003");
        answerOnGateway("isOtherNet", ordering.reply);
        servers.gateway.setFaults(test::faultOnCommand("isOtherNet", ordering.fault));
        auto manager = std::make_shared<LoginManager>();
        manager->user_type = "3";
        manager->parent_statu = "5";
        const auto container = showContainer(manager);
        const auto calls = gatewayCalls("isOtherNet");
        // The button belongs to the order alert, which appears because the manager describes a
        // parent with status 5.
        ASSERT_TRUE(driver.tapText("现在订购"));
        ASSERT_TRUE(waitForGatewayCalls("isOtherNet", calls + 1));
        // The number sent must be the stored account, which was written to the defaults before the
        // container was built.
        EXPECT_EQ(servers.gateway.lastCall("isOtherNet")->field("phone"), "13800000003");
        // The reply takes the spinner down first (a failure turns it into its tip), so its end marks the
        // reply as handled, pushed or not.
        ASSERT_TRUE(waitUntil([&] {
            // Handled means one of three things: the spinner is gone, it is hidden, or it has left
            // its spinning mode to show text.
            const auto spinner = ui::ProgressHUD::forView(container->view());
            return !spinner || !spinner->isShowing() || spinner->mode() != ui::HUDMode::Indeterminate;
        }));
        runPending();
        if (ordering.tip) {
            EXPECT_TRUE(driver.findByText(ordering.tip)) << driver.dump();
        }
        // Runs for every case, so a failed request may show the app's own wording but no raw error
        // text from the HTTP library.
        EXPECT_FALSE(test::showsHttpLibraryText(driver.dump())) << driver.dump();
        // The fault is lifted so that it cannot cut off requests made by the next pass.
        servers.gateway.setFaults({});

        const auto top = topStandIn();
        EXPECT_EQ(top ? top->madeAs : "", ordering.pushed ? ordering.pushed : "");
        const bool opening = top && top->madeAs == "NewOrderViewController";
        // The model is marked and given the account only when the ordering screen opens. The tip
        // screen and both failures must leave it empty.
        EXPECT_EQ(RegisterModel::shared().modelClass(),
                  opening ? RegisterModel::SelfServiceOpening : RegisterModel::None);
        EXPECT_EQ(RegisterModel::shared().account(), opening ? "13800000003" : "");
    }
}

// ---- Notifications ----

TEST_F(SideslipViewControllerTest, ANewPlanStateRebuildsTheMenuBelowTheMainView) {
    storeLogin("1");
    os::UserDefaults::standard()->setObject("KEY_ISOPEN_LATTICE", 0);
    const auto container = showContainer();
    // Holding the old menu keeps it alive after the rebuild, so it can still be asked whether it
    // has a superview.
    const auto first = container->leftView();
    EXPECT_EQ(first->m_arrSliderType().size(), 5u);

    os::UserDefaults::standard()->setObject("KEY_ISOPEN_LATTICE", 1);
    os::NotificationCenter::defaultCenter().post("LatticeChanged");
    // The second notice rebuilds over an already rebuilt menu, and the result must still be in the
    // right place.
    os::NotificationCenter::defaultCenter().post("LatticeChanged");
    // Read again from the container, since the rebuild replaces the menu instead of updating it.
    // The open plan adds one row, from 5 to 6.
    const auto rebuilt = container->leftView();
    EXPECT_NE(rebuilt, first);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(rebuilt->m_arrSliderType().size(), 6u);
    const auto& subviews = container->view()->subviews();
    EXPECT_EQ(subviews.back(), container->mainControl()->view());
    // A new menu simply added on top would cover the main view, so its place directly below is
    // checked, not just its presence.
    EXPECT_EQ(subviews[subviews.size() - 2], rebuilt);
    EXPECT_EQ(std::count(subviews.begin(), subviews.end(), std::static_pointer_cast<ui::View>(rebuilt)), 1);
}

TEST_F(SideslipViewControllerTest, ANewNameShowsInTheMenu) {
    storeLogin("1");
    const auto container = showContainer();
    // The name travels in the notification itself, and the label must show it without the menu
    // being rebuilt by the test.
    os::NotificationCenter::defaultCenter().post("UpdateUseName", {{"name", "李老师"}});
    EXPECT_EQ(container->leftView()->userNickName()->text(), "李老师");
}

}  // namespace
}  // namespace lumesca::test
