/*
 * Checks the profile tab: which rows it shows, the version check, the sign-in button, switching
 * accounts and the customer service call. Each test stores a user and whatever server answers or
 * defaults it needs before it opens the tab, because the rows and buttons are checked as they
 * stand after opening. Loops over cases reuse one fixture, so they undo shared state between
 * rounds: the navigation stack, the opened URLs, the event list and the defaults. Outcomes are
 * read from the tab, the driver and the shared managers.
 */
#include <gtest/gtest.h>

#include "ProfileScreenFixture.h"
#include "campaigns/MainEventManager.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/Bundle.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "profile/MyViewComtroller.h"
#include "profile/Myitem.h"
#include "screens/MainDataModel.h"
#include "screens/WebViewViewController.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

class MyViewComtrollerTest : public ProfileScreenFixture {
  protected:
    std::shared_ptr<MyViewComtroller> openTab() {
        auto tab = std::dynamic_pointer_cast<MyViewComtroller>(
            ui::ClassRegistry::shared().createController("MyViewComtroller"));
        // A function that returns a value cannot use ASSERT, so a failed creation is recorded here
        // and null goes back for the caller to assert on.
        EXPECT_TRUE(tab);
        if (tab) {
            show(tab);
        }
        return tab;
    }

    // The flags are merged into the common data, and a flag with the name of an existing key would
    // replace it. The version code is compared with the build; "version" is the text shown to the
    // user.
    static nlohmann::json versionReply(const std::string& versionCode, const nlohmann::json& flags) {
        nlohmann::json data{{"versionCode", versionCode},
                            {"version", "3.6"},
                            {"url", "https://store.test/lumesca"},
                            {"description", "修复问题##提升速度"}};
        data.update(flags);
        return {{"result", "1"}, {"data", data}};
    }

    // The tab after a version reply has added its row.
    std::shared_ptr<MyViewComtroller> openTabWithVersion(const std::string& build, const nlohmann::json& reply) {
        // The build, the short version and the server's answer must be set before the tab opens,
        // because opening it starts the check.
        os::Bundle::main().setBuild(build);
        os::Bundle::main().setShortVersion("3.5");
        answerOnGateway("uploadversion", reply);
        auto tab = openTab();
        // The row arrives only with the reply, hence the wait. If it does not come, the failure is
        // recorded but the tab is still returned. The null check comes first so that the lambda
        // does not touch a missing tab.
        EXPECT_TRUE(tab && waitUntil([&] { return tab->rowWithTag(MyViewComtroller::kVersionRowTag) != nullptr; }));
        return tab;
    }
};

// A null origin or lattice means that the key is absent from the defaults. The two flags say which
// optional rows must be there: 2002 for experienceRow and 3002 for latticeRow.
struct MyTabRowsCase {
    const char* name;
    const char* userType;
    nlohmann::json origin;   // KEY_ORGIN
    nlohmann::json lattice;  // KEY_ISOPEN_LATTICE
    bool experienceRow;
    bool latticeRow;
};

TEST_F(MyViewComtrollerTest, RowsFollowTheRoleTheRegistrationAndThePlan) {
    // Row 2002 shows for a teacher, type "1", unless the origin is "1". Row 3002 depends on the
    // plan alone: both the text "1" and the number 1 open it, for a parent as well as a teacher,
    // while "0" does not.
    const MyTabRowsCase cases[] = {
        {"teacher", "1", nullptr, nullptr, true, false},
        {"parent", "3", nullptr, nullptr, false, false},
        {"self-registered teacher", "1", "1", nullptr, false, false},
        {"plan as text", "3", nullptr, "1", false, true},
        {"plan as number", "1", nullptr, 1, true, true},
        {"plan not open", "1", nullptr, "0", true, false},
    };
    for (const auto& rows : cases) {
        SCOPED_TRACE(rows.name);
        storeUser(rows.userType);
        auto defaults = os::UserDefaults::standard();
        // Both keys are cleared so that no case sees an earlier one's values. If the origin "1" of
        // the self-registered teacher stayed, the later "plan as number" teacher would lose row
        // 2002.
        defaults->removeObjectForKey("KEY_ORGIN");
        defaults->removeObjectForKey("KEY_ISOPEN_LATTICE");
        if (!rows.origin.is_null()) {
            defaults->setObject("KEY_ORGIN", rows.origin);
        }
        if (!rows.lattice.is_null()) {
            defaults->setObject("KEY_ISOPEN_LATTICE", rows.lattice);
        }
        const auto tab = openTab();
        ASSERT_TRUE(tab);
        EXPECT_TRUE(tab->rowWithTag(2000));
        EXPECT_TRUE(tab->rowWithTag(2001));
        EXPECT_EQ(tab->rowWithTag(2002) != nullptr, rows.experienceRow);
        EXPECT_TRUE(tab->rowWithTag(3001));
        EXPECT_EQ(tab->rowWithTag(3002) != nullptr, rows.latticeRow);
        for (const int tag : {4000, 4001, 4003, 4004}) {
            EXPECT_TRUE(tab->rowWithTag(tag)) << tag;
        }
        // The version row's place stays blank while the check has not answered.
        EXPECT_FALSE(tab->rowWithTag(MyViewComtroller::kVersionRowTag));
        // The height has room for five rows although the loop above found four: the fifth is the
        // place of the version row.
        EXPECT_EQ(tab->serviceView()->frame().height(), 5 * MyViewComtroller::kRowSpacing);
        EXPECT_EQ(tab->rowWithTag(4003)->rightLabel()->text(), "163727");
        // Row 4004 hides its separator, while row 4000 above it keeps one.
        EXPECT_TRUE(tab->rowWithTag(4004)->separator()->isHidden());
        EXPECT_FALSE(tab->rowWithTag(4000)->separator()->isHidden());
        // The tab is taken off and pending work runs, so the next case opens its own tab from the
        // root screen.
        navigation->popToRootViewController(false);
        runPending();
    }
}

TEST_F(MyViewComtrollerTest, AnOlderBuildOffersTheNewVersionAndTheCurrentOneSaysSo) {
    storeUser("1");
    {
        // Build 35 is below the server's 36, so the row offers the update.
        const auto tab = openTabWithVersion("35", versionReply("36", {{"update", "1"}}));
        ASSERT_TRUE(tab);
        const auto row = tab->rowWithTag(MyViewComtroller::kVersionRowTag);
        EXPECT_EQ(row->rightLabel()->text(), "发现新版本3.6,点击更新");
        EXPECT_EQ(row->frame().y(), MyViewComtroller::kVersionRowTop);
        ASSERT_TRUE(driver.tap(row));
        const auto alert = driver.find<CommonAlertView>();
        ASSERT_TRUE(alert);
        // Each "##" in the server's description becomes a line break in the alert, so "修复问题##提升速度"
        // is shown on two lines between the fixed opening and closing words.
        EXPECT_TRUE(driver.findByText("有新版本,更新信息如下:\r\n修复问题\r\n提升速度\r\n请升级？"));
        ASSERT_TRUE(driver.tapText("马上升级"));
        EXPECT_EQ(os::URLOpener::shared().openedURLs(), std::vector<std::string>{"https://store.test/lumesca"});
        navigation->popToRootViewController(false);
        runPending();
    }
    {
        // Build 36 equals the server's 36, so the row says the app is current. Even with
        // forceUpdate "1" in the reply, a tap brings up no alert.
        const auto tab = openTabWithVersion("36", versionReply("36", {{"forceUpdate", "1"}}));
        ASSERT_TRUE(tab);
        const auto row = tab->rowWithTag(MyViewComtroller::kVersionRowTag);
        EXPECT_EQ(row->rightLabel()->text(), "当前版本v3.5,已是最新");
        driver.tap(row);
        EXPECT_FALSE(driver.find<CommonAlertView>());
    }
}

TEST_F(MyViewComtrollerTest, TheSignInButtonShowsOnlyForARunningSignInWithAnAddress) {
    struct Case {
        const char* name;
        // Held as JSON so that a case can send a real null as well as text.
        nlohmann::json url;
        bool shown;
    };
    const Case cases[] = {
        {"an address", "http://event/sign", true},
        {"a null address", nullptr, false},
        {"an empty address", "", false},
    };
    storeUser("1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The event manager is shared, so the list from the round before is dropped before the new
        // one is requested.
        MainEventManager::resetForTesting();
        const nlohmann::json signIn{
            {"id", "9"}, {"type", "2"}, {"name", "每日签到"}, {"is_play", "0"}, {"url", c.url}};
        answerOnGateway("getEvensNew", {{"result", "1"}, {"data", nlohmann::json::array({signIn})}});
        MainEventManager::requestEventList();
        // The list must have arrived before the tab opens, since the button is checked right after
        // that, without another wait.
        ASSERT_TRUE(waitUntil([] { return !MainEventManager::shared().isRequesting(); }));
        const auto tab = openTab();
        ASSERT_TRUE(tab && tab->signBtn());
        EXPECT_EQ(!tab->signBtn()->isHidden(), c.shown);
        if (c.shown) {
            ASSERT_TRUE(driver.tap(tab->signBtn()));
            const auto page =
                std::dynamic_pointer_cast<WebViewViewController>(navigation->topViewController());
            ASSERT_TRUE(page);
            // Searching from position 0 backwards can match only at the start, so this is a prefix
            // check: the page may add to the address but not change its beginning.
            EXPECT_EQ(page->url().rfind("http://event/sign", 0), 0u) << page->url();
        }
        navigation->popToRootViewController(false);
        runPending();
    }
    // Leaves no sign-in event behind in the shared manager for a test that runs later.
    MainEventManager::resetForTesting();
}

struct MyTabVersionAlertCase {
    const char* name;
    nlohmann::json flags;
    int tag;
    bool laterButton;
};

TEST_F(MyViewComtrollerTest, TheVersionAlertIsForcedOnlyWhenTheServerSaysSo) {
    // With both flags "0" the alert still comes, in its optional form, because build 35 is older
    // than 36. Only forceUpdate "1" takes away the button for later.
    const MyTabVersionAlertCase cases[] = {
        {"forced", {{"forceUpdate", "1"}, {"update", "1"}}, MyViewComtroller::kForcedUpdateAlertTag, false},
        {"optional", {{"forceUpdate", "0"}, {"update", "1"}}, MyViewComtroller::kOptionalUpdateAlertTag, true},
        {"neither", {{"forceUpdate", "0"}, {"update", "0"}}, MyViewComtroller::kOptionalUpdateAlertTag, true},
    };
    storeUser("3");
    for (const auto& version : cases) {
        SCOPED_TRACE(version.name);
        const auto tab = openTabWithVersion("35", versionReply("36", version.flags));
        ASSERT_TRUE(tab);
        ASSERT_TRUE(driver.tap(tab->rowWithTag(MyViewComtroller::kVersionRowTag)));
        const auto alert = driver.find<CommonAlertView>();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag(), version.tag);
        EXPECT_EQ(driver.findByText("稍后升级") != nullptr, version.laterButton);
        // Postponing must close the alert and open nothing; upgrading must close it and open one
        // URL.
        ASSERT_TRUE(driver.tapText(version.laterButton ? "稍后升级" : "马上升级"));
        EXPECT_FALSE(driver.find<CommonAlertView>());
        EXPECT_EQ(os::URLOpener::shared().openedURLs().size(), version.laterButton ? 0u : 1u);
        // The opened URLs add up over the rounds. Without this reset, the one opened by the forced
        // case would break the count of 0 in the optional case.
        os::URLOpener::shared().reset();
        navigation->popToRootViewController(false);
        runPending();
    }
}

struct MyTabSwitchCase {
    const char* name;
    bool visitor;
    const char* autoLoginAfter;
};

TEST_F(MyViewComtrollerTest, SwitchingAccountsEndsTheAccountStopsTheBadgePollAndReturnsToLogin) {
    // An ordinary user's saved automatic login goes from "1" to "0" on a switch; a visitor's stays
    // "1".
    const MyTabSwitchCase cases[] = {{"user", false, "0"}, {"visitor", true, "1"}};
    for (const auto& account : cases) {
        SCOPED_TRACE(account.name);
        storeUser("1");
        LoginUserUtil::setIsVisitor(account.visitor);
        LoginUserUtil::saveUserToAutoPlist({{"account", "13800000000"}, {"autoLogin", "1"}});
        const auto tab = openTab();
        ASSERT_TRUE(tab);
        // The poll is started and seen running first, otherwise finding it stopped at the end
        // would prove nothing.
        NewMsgManager::sharedInstance().startGetNewMsgTimer();
        ASSERT_TRUE(NewMsgManager::sharedInstance().isTimerRunning());

        // One hidden class is put in, so that the empty array expected after the switch shows a
        // real change.
        MainDataModel::sharedInstance().setArrHideGroup(nlohmann::json::array({{{"class_id", "31"}}}));
        ASSERT_TRUE(driver.tap(tab->rowWithTag(3001)));
        ASSERT_TRUE(driver.findByText("确认要切换帐号吗?"));
        // The scope is taken before the switch is confirmed. Taken afterwards, it would not be the
        // scope of the account that is leaving.
        const AccountScope leaving = AccountScope::current();
        ASSERT_TRUE(driver.tapText("确认"));
        advance(1.0);
        EXPECT_EQ(MainDataModel::sharedInstance().arrHideGroup(), nlohmann::json::array())
            << "the account's hidden classes leave with it";

        // The chat login ends with the account too: its end is registered by the tab root that logs in.
        EXPECT_FALSE(leaving.isCurrent());
        EXPECT_FALSE(NewMsgManager::sharedInstance().isTimerRunning());
        EXPECT_EQ(navigation->topViewController(), loginScreen);
        const auto saved = LoginUserUtil::getDicFromCurrentSavedUserPlist();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->value("autoLogin", ""), account.autoLoginAfter);
    }
}

TEST_F(MyViewComtrollerTest, CustomerServiceIsCalledOnlyWhenThePhoneCanCall) {
    storeUser("1");
    const auto tab = openTab();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->QQAuth());
    EXPECT_EQ(tab->QQAuth()->appId(), "1100739846");
    // No URL can be opened under this rule, so the tap must pass without a call. The same open tab
    // is tapped again under the next rule, which shows that the ability to call is asked for at
    // the tap and not once at opening.
    os::URLOpener::shared().setCanOpenRule([](std::string_view) { return false; });
    ASSERT_TRUE(driver.tap(tab->rowWithTag(4003)));
    EXPECT_TRUE(os::URLOpener::shared().openedURLs().empty());
    os::URLOpener::shared().setCanOpenRule([](std::string_view url) { return url.starts_with("tel://"); });
    ASSERT_TRUE(driver.tap(tab->rowWithTag(4003)));
    EXPECT_EQ(os::URLOpener::shared().openedURLs(), std::vector<std::string>{"tel://163727"});
}

}  // namespace
}  // namespace lumesca::test
