/*
 * Exercises the tab root controller from outside: a test stores a login, has the controller
 * created by class name, puts it on screen through the UI driver, then inspects its views, its
 * gateway calls and the shared services it touched. The role must be stored before showTabRoot(),
 * because the tabs and the first-appearance steps depend on it. Gateway answers arrive later, so
 * tests wait for a call count or a view before asserting. Several services are process-wide, so
 * the table-driven tests reset them each round or compare with a count taken at its start.
 */
#include <gtest/gtest.h>

#include "MainTabBarFixture.h"
#include "campaigns/MainEventManager.h"
#include "foundation/AccountScope.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "frame/MainTabBarViewController.h"
#include "frame/TabbarButtonsBGView.h"
#include "frame/TabbarCustomButton.h"
#include "frame/XTNavigationController.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/CloudPush.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TabBar.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

class MainTabBarViewControllerTest : public MainTabBarFixture {
  protected:
    // The tab root as the login makes it (by class name), at the root of the container's stack, on screen.
    std::shared_ptr<MainTabBarViewController> showTabRoot() {
        // Created through the registry by name, so a missing or null factory shows up as a null
        // pointer here.
        auto tabRoot =
            ui::ClassRegistry::shared().create<MainTabBarViewController>("MainTabBarViewController");
        // EXPECT instead of ASSERT, since a fatal assertion returns void and cannot be used in a
        // function with a result; the null return lets the caller stop itself.
        EXPECT_TRUE(tabRoot);
        if (!tabRoot) {
            return nullptr;
        }
        navigation = ui::make<XTNavigationController>(tabRoot);
        driver.setRoot(navigation);
        // Queued work runs before returning, because callers look at the navigation stack and the
        // stored defaults straight away.
        runPending();
        return tabRoot;
    }

    // Lets the version check and the push report reach the gateway and come back.
    void settle() {
        // The number is a running total, so tests that need one more call pass the earlier count
        // plus one instead of using this helper.
        waitForGatewayCalls("uploadversion", 1);
        waitForGatewayCalls("push_login", 1);
    }

    // Searches the screen anew on each call and gives null when no alert is up, so it can serve as
    // a wait condition.
    std::shared_ptr<CommonAlertView> versionAlert() const { return driver.find<CommonAlertView>(); }

    // Replaced by each showTabRoot(), so a test that shows several tab roots pushes and pops on
    // the newest stack.
    std::shared_ptr<XTNavigationController> navigation;
};

// A stored role and the bar and tab list it must produce. The roles with tab screens differ in
// their first screen; the other four names are the same.
struct TabsCase {
    const char* role;
    const char* homeTab;  // null: no tab screens
    // Text of the button at index 3, checked even for roles that get no tab screens.
    const char* fourthTitle;
};

TEST_F(MainTabBarViewControllerTest, TabsFollowTheStoredRoleAndTheCustomBarAlwaysShows) {
    // Just "1" gets 教学; "3", "2" and an empty role share 学习. For "2" the bar still has its five
    // buttons while viewControllers() is empty, so that round ends at the continue below.
    const TabsCase cases[] = {{"1", "MainViewController", "教学"},
                              {"3", "MainParentViewController", "学习"},
                              {"2", nullptr, "学习"},
                              {"", nullptr, "学习"}};
    for (const auto& tabs : cases) {
        SCOPED_TRACE(tabs.role);
        storeLogin(tabs.role);
        const auto tabRoot = showTabRoot();
        ASSERT_TRUE(tabRoot);

        const auto& bar = tabRoot->m_tabbar();
        ASSERT_EQ(bar->m_arrBGButton().size(), 5u);
        EXPECT_EQ(bar->m_arrBGButton()[3]->titleLab()->text(), tabs.fourthTitle);
        EXPECT_EQ(bar->m_arrBGButton()[4]->btn()->backgroundImage(ui::ControlState::Selected)->name(),
                  ui::Image::named("tab_5_un_new@2x")->name());
        // A 50-high bar along the bottom edge of a 375 by 667 screen, so its top is at 617.
        EXPECT_EQ(bar->frame(), (ui::Rect{0, 667 - 50, 375, 50}));

        if (!tabs.homeTab) {
            EXPECT_TRUE(tabRoot->viewControllers().empty());
            continue;
        }
        const std::vector<std::string> expected{tabs.homeTab, "ChatListViewController",
                                                "ContactViewController", "ApplicationViewController",
                                                "MyViewComtroller"};
        ASSERT_EQ(tabRoot->viewControllers().size(), expected.size());
        for (std::size_t index = 0; index < expected.size(); ++index) {
            const auto screen =
                std::dynamic_pointer_cast<TabRootScreenStandIn>(tabRoot->viewControllers()[index]);
            ASSERT_TRUE(screen);
            EXPECT_EQ(screen->madeAs, expected[index]);
            // m_delegate is held weakly and has to be locked first; the tab root is cast to the
            // delegate base so that two pointers of the same type are compared.
            EXPECT_EQ(screen->m_delegate.lock(),
                      std::static_pointer_cast<BaseViewControllerDelegate>(tabRoot));
        }
        const auto chatList = std::dynamic_pointer_cast<TabRootScreenStandIn>(tabRoot->viewControllers()[1]);
        EXPECT_EQ(chatList->withBack, false);
    }
}

TEST_F(MainTabBarViewControllerTest, AMissingTabScreenKeepsTheOtherTabsInTheirPlaces) {
    storeLogin("1");
    // The factory yields null for the tab at index 2. The list must still have five entries: if
    // the gap closed up, MyViewComtroller would move from 4 to 3 and no longer sit under its own
    // button.
    ScopedClassRegistration noContacts("ContactViewController", [] { return nullptr; });
    const auto tabRoot = showTabRoot();
    ASSERT_EQ(tabRoot->viewControllers().size(), 5u);
    const auto mine = std::dynamic_pointer_cast<TabRootScreenStandIn>(tabRoot->viewControllers()[4]);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->madeAs, "MyViewComtroller");
}

TEST_F(MainTabBarViewControllerTest, ATapOnTheCustomBarSwitchesTabAndMovesTheSelectedMark) {
    storeLogin("1");
    const auto tabRoot = showTabRoot();
    const auto& buttons = tabRoot->m_tabbar()->m_arrBGButton();
    // The first tab starts out marked, so the taps below have to take that mark away as well as
    // set a new one.
    EXPECT_TRUE(buttons[0]->btn()->isSelected());

    // On the picture, and beside it on the tab's title.
    ASSERT_TRUE(driver.tap(buttons[3]->btn()));
    EXPECT_EQ(tabRoot->selectedIndex(), 3u);
    ASSERT_TRUE(driver.tap(buttons[1]->titleLab()));
    EXPECT_EQ(tabRoot->selectedIndex(), 1u);

    // Every button is checked, not just the last one tapped: after 0, 3 and 1 the mark may remain
    // on index 1 alone, which shows that a switch also clears the button it leaves.
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        SCOPED_TRACE(index);
        const bool selected = index == 1;
        EXPECT_EQ(buttons[index]->btn()->isSelected(), selected);
        EXPECT_EQ(buttons[index]->titleLab()->textColor(), selected
                                                               ? TabbarCustomButton::selectedTitleColor()
                                                               : TabbarCustomButton::unselectedTitleColor());
    }
}

TEST_F(MainTabBarViewControllerTest, AScreenReaderHearsEachTabOnceByItsTitle) {
    storeLogin("1");
    const auto tabRoot = showTabRoot();
    const auto& buttons = tabRoot->m_tabbar()->m_arrBGButton();
    const char* const titles[] = {"首页", "消息", "通话", "教学", "我的"};
    // Stops the test before the loop when the sizes differ, because titles[index] could otherwise
    // read past the array.
    ASSERT_EQ(buttons.size(), std::size(titles));
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        SCOPED_TRACE(index);
        // The whole tab is the element; its picture is read out as part of it.
        EXPECT_TRUE(ui::isAccessibilityElement(*buttons[index]));
        EXPECT_EQ(ui::spokenName(*buttons[index]), titles[index]);
        EXPECT_FALSE(ui::isAccessibilityElement(*buttons[index]->btn()));
    }
    // The system bar lies under the custom one: its tabs are not heard a second time.
    const auto systemBar = tabRoot->tabBar();
    // Without this check an empty system bar would let the loop below pass with nothing examined.
    ASSERT_EQ(systemBar->items().size(), buttons.size());
    for (std::size_t index = 0; index < systemBar->items().size(); ++index) {
        EXPECT_FALSE(ui::isAccessibilityElement(*systemBar->buttonAt(index))) << index;
    }
}

// Two flags are read because the system bar and the custom bar above it are separate views; hiding
// one would leave the other on screen.
TEST_F(MainTabBarViewControllerTest, HidingTheTabBarHidesBothBars) {
    storeLogin("3");
    const auto tabRoot = showTabRoot();
    tabRoot->setTabbarHide(true);
    EXPECT_TRUE(tabRoot->isTabBarHidden());
    EXPECT_TRUE(tabRoot->m_tabbar()->isHidden());
    tabRoot->setTabbarHide(false);
    EXPECT_FALSE(tabRoot->m_tabbar()->isHidden());
}

TEST_F(MainTabBarViewControllerTest, LoadingLogsInToChatAsksForTheMicrophoneAndReportsThePushChannelOnce) {
    storeLogin("1");
    // Set before the tab root is shown, since loading starts the bind. The channel id given here
    // is what the report must carry as its deviceid.
    sdk::CloudPush::shared().setBindOutcome(sdk::CloudPush::BindOutcome::success("channel-42", "push-user"));
    const auto tabRoot = showTabRoot();
    settle();

    EXPECT_EQ(chat->logins, 1);
    EXPECT_EQ(av::MicrophonePermission::shared().requestCount(), 1u);
    const auto report = servers.gateway.lastCall("push_login");
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->signatureValid);
    EXPECT_EQ(report->field("devicetype"), "2");
    EXPECT_EQ(report->field("deviceid"), "channel-42");
    EXPECT_EQ(report->token(), "token-5001");

    // Coming back from a pushed screen runs none of it again.
    navigation->pushViewController(ui::make<ui::ViewController>(), false);
    // The pop makes the tab root appear a second time, which separates steps tied to loading from
    // steps that would repeat on each appearance.
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(chat->logins, 1);
    EXPECT_EQ(gatewayCalls("push_login"), 1u);
    EXPECT_EQ(gatewayCalls("uploadversion"), 1u);
}

// The chat manager logs itself out when the account ends; the tab root that logged it in adds no second
// logout, and the next account's tab root logs chat in again.
TEST_F(MainTabBarViewControllerTest, LeavingTheAccountLogsChatOutOnceAndTheNextAccountLogsInAgain) {
    storeLogin("1");
    auto tabRoot = showTabRoot();
    settle();
    ASSERT_EQ(chat->logins, 1);

    // Ending the account is enough to bring the count to 1, before another tab root exists.
    AccountScope::end();
    EXPECT_EQ(chat->logouts, 1);

    storeLogin("2", "5002");
    // This drops the test's own references to the first tab root. A logout tied to its destruction
    // would push the final count above 2.
    tabRoot = showTabRoot();
    settle();
    EXPECT_EQ(chat->logins, 2);
    AccountScope::end();
    EXPECT_EQ(chat->logouts, 2);
}

TEST_F(MainTabBarViewControllerTest, AFailedPushBindIsStillReportedWithTheChannelThePushServiceHolds) {
    storeLogin("3");
    auto& push = sdk::CloudPush::shared();
    // A first, successful bind leaves "channel-earlier" with the push service, and runPending()
    // lets it finish before the outcome turns to failure. The tab root's own bind then brings no
    // channel, so the id in the report must come from what the service still holds.
    push.setBindOutcome(sdk::CloudPush::BindOutcome::success("channel-earlier", "push-user"));
    push.bindChannel([](const nlohmann::json&, const std::optional<std::string>&) {});
    runPending();
    push.setBindOutcome(sdk::CloudPush::BindOutcome::failure("bind refused"));

    showTabRoot();
    ASSERT_TRUE(waitForGatewayCalls("push_login", 1));
    const auto report = servers.gateway.lastCall("push_login");
    EXPECT_EQ(report->field("devicetype"), "2");
    EXPECT_EQ(report->field("deviceid"), "channel-earlier");
}

TEST_F(MainTabBarViewControllerTest, TheChatLoginIsSkippedWhileNoChatManagerIsInstalled) {
    storeLogin("1");
    IMServerManagerInterface::installSharedInstance(nullptr);
    EXPECT_TRUE(showTabRoot());
    EXPECT_EQ(chat->logins, 0);
}

struct VersionCase {
    const char* name;
    // The whole reply rather than its data part, so that a row can also vary the result fields
    // around it.
    nlohmann::json reply;
    int expectedTag;  // 0: no alert
};

TEST_F(MainTabBarViewControllerTest, AnyDifferingVersionFollowsTheReplysFlagsAndAnEqualOneShowsNothing) {
    // Codes and flags go out as text here; the "numeric codes" row builds its own reply to cover
    // numbers and absent fields.
    const auto data = [](const char* code, const char* update, const char* force) {
        return nlohmann::json{{"versionCode", code},
                              {"update", update},
                              {"forceUpdate", force},
                              {"url", "https://store.test/app"},
                              {"description", "修复"}};
    };
    // The app's own code is 20. Any other code counts as different, lower or higher: 3, 19 and 21
    // all bring an alert when a flag is set, while 20 brings none even with both flags on. The
    // force flag wins over the update flag, so "21" with "1" and "1" gives the forced alert. A
    // reply with result "0" is ignored whatever its data says.
    const VersionCase cases[] = {
        {"older server, forced", versionReply(data("19", "0", "1")),
         MainTabBarViewController::kForcedUpdateAlertTag},
        {"newer server, forced", versionReply(data("21", "1", "1")),
         MainTabBarViewController::kForcedUpdateAlertTag},
        {"older server, optional", versionReply(data("3", "1", "0")),
         MainTabBarViewController::kOptionalUpdateAlertTag},
        {"newer server, optional", versionReply(data("21", "1", "0")),
         MainTabBarViewController::kOptionalUpdateAlertTag},
        {"newer server, no flag", versionReply(data("21", "0", "0")), 0},
        {"equal version, forced", versionReply(data("20", "1", "1")), 0},
        {"refused reply", {{"result", "0"}, {"data", data("21", "1", "1")}}, 0},
        {"numeric codes",
         {{"ret", 0}, {"data", {{"versionCode", 30}, {"forceUpdate", 1}}}},
         MainTabBarViewController::kForcedUpdateAlertTag},
    };
    for (const auto& version : cases) {
        SCOPED_TRACE(version.name);
        storeLogin("1");
        answerOnGateway("uploadversion", version.reply);
        // Calls add up over the rounds, so the wait asks for one more than this count; with 2
        // calls made earlier it waits for the third.
        const auto calls = gatewayCalls("uploadversion");
        showTabRoot();
        ASSERT_TRUE(waitForGatewayCalls("uploadversion", calls + 1));
        // For rows without an alert the condition holds at once, as there is no view to wait for;
        // runPending() then runs queued work before the absence is checked.
        waitUntil([this, &version] { return version.expectedTag == 0 || versionAlert() != nullptr; });
        runPending();

        const auto alert = versionAlert();
        if (version.expectedTag == 0) {
            EXPECT_FALSE(alert);
            continue;
        }
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag(), version.expectedTag);
        EXPECT_FALSE(alert->isCenter());
        const bool forced = version.expectedTag == MainTabBarViewController::kForcedUpdateAlertTag;
        // A forced alert must not offer 稍后升级, while 马上升级 is there for both kinds.
        EXPECT_EQ(driver.findByText("稍后升级") != nullptr, !forced);
        EXPECT_TRUE(driver.findByText("马上升级"));
        // Removed by hand, since no button was pressed; otherwise versionAlert() could find this
        // alert in the next round.
        alert->removeFromSuperview();
    }
}

// The flags pick the kind of alert and press names the button to tap. The optional kind appears
// twice, once for each of its buttons.
struct VersionAnswerCase {
    const char* update;
    const char* force;
    const char* press;
    bool opensDownload;
};

TEST_F(MainTabBarViewControllerTest, VersionAlertAnswersOpenTheDownloadOnlyWhenAskedTo) {
    const VersionAnswerCase cases[] = {
        {"0", "1", "马上升级", true}, {"1", "0", "马上升级", true}, {"1", "0", "稍后升级", false}};
    for (const auto& answer : cases) {
        SCOPED_TRACE(answer.press);
        // The opener collects URLs across rounds. Without the reset the last row, which expects an
        // empty list, would still see the links opened by the first two.
        os::URLOpener::shared().reset();
        storeLogin("1");
        answerOnGateway("uploadversion", versionReply({{"versionCode", "21"},
                                                       {"update", answer.update},
                                                       {"forceUpdate", answer.force},
                                                       {"url", "https://store.test/lumesca"},
                                                       {"description", "更快##更稳"}}));
        showTabRoot();
        // No call count is needed here: pressing a button took the previous alert away, so the one
        // found belongs to this round.
        ASSERT_TRUE(waitUntil([this] { return versionAlert() != nullptr; }));
        const auto alert = versionAlert();
        // Each ## in the description becomes a \r\n line break, so 更快##更稳 fills two lines between
        // the fixed heading and the closing question.
        EXPECT_EQ(alert->contentLabel()->text(), "有新版本,更新信息如下:\r\n更快\r\n更稳\r\n请升级？");

        ASSERT_TRUE(driver.tapText(answer.press));
        EXPECT_FALSE(alert->superview());
        const auto opened = os::URLOpener::shared().openedURLs();
        EXPECT_EQ(opened, answer.opensDownload ? std::vector<std::string>{"https://store.test/lumesca"}
                                               : std::vector<std::string>{});
    }
}

// A stored plan state and the page it must lead to. Null or an empty optional means the value is
// not written at all, which is a different case from writing "" or 0.
struct LatticeCase {
    const char* name;
    const char* role;
    const char* ownPhone;                  // null: no contact record of the user
    // Held as JSON because the status is tried both as a number and as text, such as 0 and "0".
    std::optional<nlohmann::json> status;  // KEY_ISOPEN_LATTICE
    const char* tipAlreadyShown;           // "<user id>+KEY_LATTICE_TIP"; null: absent
    const char* expectedPage;              // null: no page
};

TEST_F(MainTabBarViewControllerTest, TheClassNetworkPageShowsOnFirstAppearanceOnlyWhenThePlanStateAsksForIt) {
    // A teacher needs a usable phone first: no record, "" and "0" all end without a page. After
    // that, status 0 leads to the info page and 1 to the tip page, unless a tip value is stored;
    // with an open plan both "1" and "2" hold the page back. A parent needs no phone and gets a
    // page for status 1 but not for 0.
    const LatticeCase cases[] = {
        {"teacher without own record", "1", nullptr, 0, nullptr, nullptr},
        {"teacher without phone", "1", "", 0, nullptr, nullptr},
        {"teacher with phone 0", "1", "0", 0, nullptr, nullptr},
        {"teacher, no status", "1", "13800000000", std::nullopt, nullptr, nullptr},
        {"teacher, status -1", "1", "13800000000", -1, nullptr, nullptr},
        {"teacher, plan offered", "1", "13800000000", 0, nullptr, "LatticeContentInfoViewController"},
        {"teacher, plan offered, tip seen", "1", "13800000000", "0", "1", nullptr},
        {"teacher, plan open", "1", "13800000000", 1, nullptr, "LatticeContentTipViewController"},
        {"teacher, plan open, tip seen", "1", "13800000000", 1, "1", nullptr},
        {"teacher, plan open, tip cancelled", "1", "13800000000", 1, "2", nullptr},
        {"parent, plan open", "3", nullptr, "1", nullptr, "LatticeContentTipViewController"},
        {"parent, plan open, tip seen", "3", nullptr, 1, "1", nullptr},
        {"parent, plan offered", "3", nullptr, 0, nullptr, nullptr},
    };
    for (const auto& lattice : cases) {
        SCOPED_TRACE(lattice.name);
        storeLogin(lattice.role);
        auto defaults = os::UserDefaults::standard();
        // The record carries the logged-in user's id, 5001, which makes it the user's own. With ""
        // the record exists but its dn is empty.
        if (lattice.ownPhone) {
            ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(
                nlohmann::json::array({{{"userid", "5001"}, {"dn", lattice.ownPhone}, {"name", "王老师"}}}),
                "103431"));
        }
        if (lattice.status) {
            defaults->setObject("KEY_ISOPEN_LATTICE", *lattice.status);
        }
        if (lattice.tipAlreadyShown) {
            // The user id is part of the key, so a tip seen by one account does not count for
            // another.
            defaults->setObject("5001+KEY_LATTICE_TIP", lattice.tipAlreadyShown);
        }
        // These lists grow over the rounds, so the sizes are noted here and the check at the end
        // looks at the difference.
        const auto infoPages = made("LatticeContentInfoViewController").size();
        const auto tipPages = made("LatticeContentTipViewController").size();

        // Clears the manager's state from the round before, so that isRequesting() below speaks
        // for this round.
        MainEventManager::resetForTesting();
        const auto eventRequests = gatewayCalls("getEvensNew");

        const auto tabRoot = showTabRoot();
        const auto top = std::dynamic_pointer_cast<TabRootScreenStandIn>(navigation->topViewController());
        if (lattice.expectedPage) {
            // When the tab root itself is on top the cast gives null, so this fails if no page was
            // pushed.
            ASSERT_TRUE(top);
            EXPECT_EQ(top->madeAs, lattice.expectedPage);
            EXPECT_TRUE(tabRoot->m_isShowLattice());
            // The page asks for the events when it closes; asking now would put a campaign over it.
            const bool eventsAsked =
                MainEventManager::shared().isRequesting() || gatewayCalls("getEvensNew") > eventRequests;
            // Both signs are looked at because a request just started may not have reached the
            // gateway's count yet, and a finished one shows only in that count.
            EXPECT_FALSE(eventsAsked);
            // Back on the tab root: the step does not run again.
            navigation->popViewController(false);
            runPending();
            EXPECT_EQ(navigation->topViewController(), tabRoot);
        } else {
            EXPECT_EQ(navigation->topViewController(), tabRoot);
            // Without a page the campaign manager is asked for its events instead.
            EXPECT_TRUE(waitForGatewayCalls("getEvensNew", eventRequests + 1));
        }
        // Holds in every row, with or without a page: finding nothing to show also completes the
        // step.
        EXPECT_TRUE(tabRoot->isCheckedLattice());
        // Read after the second appearance, so a page made twice is caught: the total may grow by
        // 1 where a page is expected and by 0 elsewhere.
        EXPECT_EQ(
            made("LatticeContentInfoViewController").size() + made("LatticeContentTipViewController").size(),
            infoPages + tipPages + (lattice.expectedPage ? 1 : 0));

        // Each round must start from its own row. The "no status" row follows rows that store 0,
        // and a leftover 0 together with its valid phone would bring up the info page.
        SqliteDataManager::resetSharedInstance();
        defaults->removeObjectForKey("KEY_ISOPEN_LATTICE");
        defaults->removeObjectForKey("5001+KEY_LATTICE_TIP");
    }
}

TEST_F(MainTabBarViewControllerTest, AStoredReminderIsCancelledAndForgottenOnAppearance) {
    storeLogin("1");
    const nlohmann::json reminder{{"type", "LocalMsgPush"}, {"id", 7}};
    ui::LocalNotification scheduled;
    scheduled.fireDate = now() + 600;
    scheduled.userInfo = reminder;
    ui::Application::shared().scheduleLocalNotification(scheduled);
    // A copy with the same fire date and different userInfo, so the cancelling has to go by
    // userInfo; going by date would remove both.
    ui::LocalNotification other = scheduled;
    other.userInfo = {{"type", "LocalMsgPushNew"}};
    ui::Application::shared().scheduleLocalNotification(other);
    // The stored value equals the first notification's userInfo, which ties the two together.
    os::UserDefaults::standard()->setObject(MainTabBarViewController::kLocalNotificationInfoKey, reminder);

    showTabRoot();
    const auto left = ui::Application::shared().scheduledLocalNotifications();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].userInfo, other.userInfo);
    EXPECT_FALSE(os::UserDefaults::standard()->object(MainTabBarViewController::kLocalNotificationInfoKey));
}

TEST_F(MainTabBarViewControllerTest, MarkingATipSeenWithoutATipViewOnlyRecordsIt) {
    storeLogin("1");
    const auto tabRoot = showTabRoot();
    tabRoot->selectWithIndex(2);
    tabRoot->OnTipsClicked();
    // With role "1" and tab index 2 the record is kept under "tips_1_2". No tip view is up, so the
    // stored value is the effect to check.
    EXPECT_EQ(os::UserDefaults::standard()->stringForKey("tips_1_2"), "1");
}

TEST_F(MainTabBarViewControllerTest, SendMenuActionsPushTheirComposers) {
    storeLogin("1");
    // Runs parallel to the actions list: the action at an index must push the composer at the same
    // index. The recipient list check below also relies on the office message being at 3.
    const std::vector<std::string> composers{"HomeworkViewController", "SendNotificationViewController",
                                             "SendCommentViewController", "SendOfficeMessageViewController",
                                             "ModelTabController"};
    registerStandIns(composers);
    const auto tabRoot = showTabRoot();
    const std::vector<void (MainTabBarViewController::*)()> actions{
        &MainTabBarViewController::sendHomeworkBtnActionDelegate,
        &MainTabBarViewController::sendNotificationBtnActionDelegate,
        &MainTabBarViewController::sendCommentBtnActionDelegate,
        &MainTabBarViewController::sendOfficeMessageBtnActionDelegate,
        &MainTabBarViewController::manageModelBtnActionDelegate};
    for (std::size_t index = 0; index < actions.size(); ++index) {
        SCOPED_TRACE(composers[index]);
        ((*tabRoot).*actions[index])();
        const auto top = std::dynamic_pointer_cast<TabRootScreenStandIn>(navigation->topViewController());
        ASSERT_TRUE(top);
        EXPECT_EQ(top->madeAs, composers[index]);
        // Only the office message composer has the property set; nullopt stands for a property
        // left alone, not for one set to false.
        EXPECT_EQ(top->showsRecipientList, index == 3 ? std::optional<bool>(true) : std::nullopt);
        // Returns to the tab root, so an action that pushes nothing would fail the cast in its own
        // round instead of finding the previous composer.
        navigation->popViewController(false);
    }
}

}  // namespace
}  // namespace lumesca::test
