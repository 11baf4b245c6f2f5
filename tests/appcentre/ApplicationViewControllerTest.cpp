/*
 * Drives the app-centre tab on a navigation stack against scripted gateway replies. A test logs
 * in, scripts the advertisement and app-list replies, opens the tab, and then checks its two
 * grids, its taps or its reloads. Both lists come from one command, getMyApps, whose "type" field
 * is "2" for the user's own apps and "3" for the recommended ones. Replies have to be scripted
 * before the tab opens or a notification is posted, because either one starts a load. The closing
 * test holds one reply back to make two reloads finish out of order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AppCentreFixture.h"
#include "appcentre/AppButton.h"
#include "appcentre/AppCentreNotifications.h"
#include "appcentre/AppListViewController.h"
#include "appcentre/ApplicationViewController.h"
#include "appcentre/HotAppsView.h"
#include "appcentre/SubTitleView.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screens/WebViewViewController.h"
#include "support/ReplyFence.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

class ApplicationViewControllerTest : public test::AppCentreFixture {
  protected:
    // One getMyApps handler serves both grids and picks the list by the call's "type". It captures
    // copies of the lists, since it goes on answering after this method has returned, and a later
    // call to answerSections replaces what the next reload will see.
    void answerSections(const nlohmann::json& myApps, const nlohmann::json& hotApps) {
        answer("getRollAds", {{"result", "1"}, {"data", nlohmann::json::array({{{"title", "广告"}, {"img", "http://192.0.2.1/a.png"}}})}});
        answerWith("getMyApps", [myApps, hotApps](const test::ServerCall& call) {
            return goodReply(call.field("type") == "2" ? myApps : hotApps);
        });
    }
    // The tab as the tab root makes it, shown and settled after its first reload.
    std::shared_ptr<ApplicationViewController> openTab() {
        auto tab = ui::ClassRegistry::shared().create<ApplicationViewController>("ApplicationViewController");
        EXPECT_TRUE(tab);
        push(tab);
        // The hot grid is tested first, so the header is not read until that grid exists. A failed
        // wait is recorded with EXPECT because ASSERT_TRUE cannot be used in a function that
        // returns a value; the tab is returned even then.
        EXPECT_TRUE(waitUntil([&] { return tab->hotAppsView() && !tab->refreshHeader()->isRefreshing(); }));
        return tab;
    }
    // Counts visible buttons rather than taking the array's size, because a grid keeps spare
    // buttons in the array and hides them.
    static std::size_t shownButtons(const HotAppsView& grid) {
        std::size_t shown = 0;
        for (const auto& button : grid.buttonArray()) {
            shown += button->isHidden() ? 0 : 1;
        }
        return shown;
    }
    static bool showsMore(const HotAppsView& grid) {
        return grid.topView()->moreButton() && !grid.topView()->moreButton()->isHidden();
    }
};

// The role decides two things at once: user type "1" must ask for advertisements of radsType "3"
// under the title "教学", and user type "3" for radsType "6" under "学习".
TEST_F(ApplicationViewControllerTest, AdvertisementsAreAskedForTheUsersRole) {
    struct Case {
        std::string userType;
        std::string radsType;
        std::string title;
    };
    for (const Case& c : {Case{"1", "3", "教学"}, Case{"3", "6", "学习"}}) {
        SCOPED_TRACE(c.userType);
        logInAs(c.userType);
        answerSections(apps(2), apps(2));
        // Counting per pass keeps the earlier role's request out of the check: exactly one new
        // request must appear, and ads.back() is then the one made for this role.
        const std::size_t before = calls("getRollAds").size();
        const auto tab = openTab();
        const auto ads = calls("getRollAds");
        ASSERT_EQ(ads.size(), before + 1);
        EXPECT_EQ(ads.back().field("radsType"), c.radsType);
        EXPECT_EQ(tab->title(), c.title);
        navigation->popToRootViewController(false);
    }
}

TEST_F(ApplicationViewControllerTest, NineOwnAppsShowEightWithMoreWhichOpensTheListWithAllNine) {
    logInAs("1");
    answerSections(apps(9), apps(4));
    const auto tab = openTab();
    ASSERT_TRUE(tab->myAppsView());
    EXPECT_EQ(tab->myAppsView()->tag(), ApplicationViewController::kMyAppsTag);
    EXPECT_EQ(tab->hotAppsView()->tag(), ApplicationViewController::kHotAppsTag);
    EXPECT_EQ(shownButtons(*tab->myAppsView()), 8u);
    // Two rows of four: a 40-point title strip plus 2 × 90 points of buttons gives 220.
    EXPECT_EQ(tab->myAppsView()->frame().height(), 220);
    EXPECT_EQ(tab->hotAppsView()->frame().y(), tab->myAppsView()->frame().maxY()) << "right below";
    ASSERT_TRUE(showsMore(*tab->myAppsView()));
    // "更多>" is right-aligned in its button, which ends 10 points in from the screen's right edge.
    driver->window()->layoutIfNeeded();
    const auto& more = *tab->myAppsView()->topView()->moreButton()->titleLabel();
    EXPECT_EQ(more.text(), "更多>");
    // A right edge at 365 with the 10-point margin puts the screen's edge at 375. The layout pass
    // above has to run first, or the label's frame could be read before it is placed.
    EXPECT_EQ(more.convertRect(more.bounds(), nullptr).maxX(), 365);

    ASSERT_TRUE(driver->tap(tab->myAppsView()->topView()->moreButton()));
    const auto list = std::dynamic_pointer_cast<AppListViewController>(top());
    ASSERT_TRUE(list);
    driver->runPending();
    // The grid stops at eight, so a ninth entry here shows that the list receives the tab's whole
    // data and not just what the buttons display.
    EXPECT_EQ(list->dataList().size(), 9u);
    EXPECT_EQ(list->title(), "我的应用");
    EXPECT_TRUE(calls("getAllApps").empty()) << "my-apps mode asks nothing";
}

// "我的应用" opened from 更多> holds the apps the tab had then: an app unsubscribed or ordered since leaves
// or joins it as it does the tab, never listed as the user's once the server says it is not.
TEST_F(ApplicationViewControllerTest, MyAppsOpenedFromMoreFollowAConfirmedOrderOrUnsubscription) {
    struct Case {
        const char* name;
        int appsAfter;
        void (*post)();
    };
    // Both cases start from ten apps, which is over the grid's limit of eight, so the 更多> button
    // is there to be tapped. One app fewer gives 9 and one more gives 11.
    const std::vector<Case> cases = {{"unsubscribed", 9, AppCentreNotifications::postCancelOrder},
                                     {"ordered", 11, AppCentreNotifications::postAddOrder}};
    logInAs("1");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        answerSections(apps(10), apps(4));
        const auto tab = openTab();
        ASSERT_TRUE(driver->tap(tab->myAppsView()->topView()->moreButton()));
        const auto list = std::dynamic_pointer_cast<AppListViewController>(top());
        ASSERT_TRUE(list);
        ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 10U; }));

        // The new lists go in before the notification is posted; the other way round, the reload
        // could still fetch the old ten.
        answerSections(apps(test.appsAfter), apps(4));
        test.post();
        ASSERT_TRUE(waitUntil([&] {
            return list->dataList().size() == static_cast<std::size_t>(test.appsAfter);
        })) << list->dataList().size();
        EXPECT_EQ(list->title(), "我的应用");
        EXPECT_TRUE(calls("getAllApps").empty()) << "never the list of every app";

        // A pull-down is a second way to refresh the list, and it must not bring back the ten apps
        // the list was opened with.
        list->tableView()->_header()->beginRefreshing();
        driver->runPending();
        EXPECT_EQ(list->dataList().size(), static_cast<std::size_t>(test.appsAfter))
            << "a pull-down keeps it";
        // The tab beneath follows as it shows again.
        navigation->popToViewController(tab, false);
        driver->runPending();
        // The data source is compared instead of the visible buttons, because the grid shows eight
        // at most and could not tell 9 apps from 11.
        ASSERT_TRUE(waitUntil([&] {
            return tab->dataSourceOfAppsView(*tab->myAppsView()).size() ==
                   static_cast<std::size_t>(test.appsAfter);
        }));
        navigation->popToRootViewController(false);
    }
}

// The boundary case: eight apps fill the grid exactly, so nothing is left over for a longer list.
// needMore() answers for the user's own section, and is false even though the hot grid beside it
// shows its button.
TEST_F(ApplicationViewControllerTest, ExactlyEightOwnAppsShowNoMore) {
    logInAs("3");
    answerSections(apps(8), apps(4));
    const auto tab = openTab();
    EXPECT_EQ(shownButtons(*tab->myAppsView()), 8u);
    EXPECT_FALSE(showsMore(*tab->myAppsView()));
    EXPECT_TRUE(showsMore(*tab->hotAppsView())) << "recommended apps always offer more";
    EXPECT_FALSE(tab->needMore());
}

TEST_F(ApplicationViewControllerTest, AnOrderAnywhereReloadsAllThreeSectionsInTurn) {
    logInAs("1");
    answerSections(apps(3), apps(4));
    const auto tab = openTab();
    // Three apps fit in one row: 40 + 90 = 130.
    EXPECT_EQ(tab->myAppsView()->frame().height(), 130);
    answerSections(apps(5), apps(4));

    AppCentreNotifications::postAddOrder();
    ASSERT_TRUE(waitUntil([&] { return shownButtons(*tab->myAppsView()) == 5; }));
    // Each load asks getMyApps twice, so the opening accounts for entries 0 and 1 and the order's
    // reload for entries 2 and 3, own apps before recommended ones.
    ASSERT_TRUE(waitForCalls("getMyApps", 4));
    EXPECT_EQ(calls("getRollAds").size(), 2u);
    const auto lists = calls("getMyApps");
    EXPECT_EQ(lists[2].field("type"), "2");
    EXPECT_EQ(lists[3].field("type"), "3");
    // The hot grid's position depends on the height of the grid above it, so this waits until it
    // has moved; five apps need a second row, which takes the upper grid from 130 to 220.
    ASSERT_TRUE(waitUntil([&] { return tab->hotAppsView()->frame().y() == tab->myAppsView()->frame().maxY(); }));
    EXPECT_EQ(tab->myAppsView()->frame().height(), 220) << "grown to two rows, the hot grid moved below";
}

TEST_F(ApplicationViewControllerTest, OwnAppTapsFollowTheAppsType) {
    // Type 4 appears in both sections on purpose: the same type leads to an alert among the user's
    // own apps and to a detail page among the recommended ones.
    logInAs("1");
    answerSections(nlohmann::json::array({app(1, {{"type", 4}}), app(2, {{"type", 3}}),
                                          app(3, {{"url", "http://192.0.2.9/app"}, {"openid", ""}})}),
                   apps(1, {{"type", 4}}));
    const auto tab = openTab();
    const auto& buttons = tab->myAppsView()->buttonArray();

    ASSERT_TRUE(driver->tap(buttons[0]));
    const auto alert = driver->find<CommonAlertView>();
    ASSERT_TRUE(alert) << driver->dump();
    EXPECT_TRUE(driver->findByText("该产品仅限网站端使用，请登录Lumesca网站（www.lumesca.example)进入资源中心下载使用"));
    EXPECT_EQ(top(), tab);
    // The alert is closed through its own button before the next app is tapped, as the remaining
    // taps need the tab in front again.
    ASSERT_TRUE(driver->tapText("知道了"));

    ASSERT_TRUE(driver->tap(buttons[1]));
    EXPECT_EQ(top()->title(), kCourseShopClass);
    navigation->popViewController(false);

    ASSERT_TRUE(driver->tap(buttons[2]));
    const auto page = std::dynamic_pointer_cast<WebViewViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), "http://192.0.2.9/app");
    EXPECT_TRUE(page->appToken.empty()) << "an empty openid gives no token";
    navigation->popViewController(false);

    ASSERT_TRUE(driver->tap(tab->hotAppsView()->buttonArray()[0]));
    EXPECT_EQ(top()->title(), "应用详情") << "a recommended app of type 4 opens its detail page";
}

// Two reloads overlap here. The order's reply, listing three apps, is held at a gate while the
// unsubscription's reply, listing two, is shown; the gate then opens and the late reply must not
// overwrite the newer list.
TEST_F(ApplicationViewControllerTest, AnOrdersReloadLandingAfterAnUnsubscriptionsShowsTheAppsOfTheLastOne) {
    test::ReplyFence replies;
    logInAs("1");
    struct ServerApps {
        // The reply handler and the test body both use the list, so each takes this lock. The
        // state is held by shared_ptr because the handler keeps its own reference to it.
        std::mutex mutex;  // guards own
        nlohmann::json own;
    };
    const auto server = std::make_shared<ServerApps>();
    server->own = nlohmann::json::array({app(1), app(2)});
    const auto orderReload = std::make_shared<test::ReplyGate>();
    const auto ownListsAsked = std::make_shared<std::atomic<int>>(0);
    answer("getRollAds", {{"result", "1"}, {"data", nlohmann::json::array()}});
    const auto answerLists = [server, orderReload, ownListsAsked](const test::ServerCall& call) {
        if (call.field("type") != "2") {
            return test::ServerReply::encrypted(goodReply(apps(4)));
        }
        const std::lock_guard lock(server->mutex);
        // The body is built before the gate is attached, so a held reply carries the apps as they
        // were when it was asked for, not as they are when it is released.
        auto reply = test::ServerReply::encrypted(goodReply(server->own));
        // The counter is read before it is raised: the opening load sees 0, the order's reload
        // sees 1 and is gated, and the unsubscription's reload sees 2 and passes.
        if ((*ownListsAsked)++ == 1) {
            reply.gate = orderReload;  // the reload after the order is slow
        }
        return reply;
    };
    servers.gateway.onCommand("getMyApps", answerLists);
    const auto setOwn = [&server](nlohmann::json own) {
        const std::lock_guard lock(server->mutex);
        server->own = std::move(own);
    };
    const auto tab = openTab();

    setOwn(nlohmann::json::array({app(1), app(2), app(3)}));
    AppCentreNotifications::postAddOrder();
    // The order's request must have been counted before the list shrinks back to two. Otherwise
    // the held reply might carry two apps as well, and the stale list would look the same as the
    // new one.
    ASSERT_TRUE(waitUntil([&] { return *ownListsAsked == 2; }));
    setOwn(nlohmann::json::array({app(1), app(2)}));
    AppCentreNotifications::postCancelOrder();
    // The hot apps are asked once the unsubscription's own apps have been shown.
    ASSERT_TRUE(waitForCalls("getMyApps", 5));

    orderReload->open();
    // Without this wait the checks could run before the late reply has landed, and would pass
    // without testing anything.
    ASSERT_TRUE(replies.waitForEveryReply());
    const auto own = tab->dataSourceOfAppsView(*tab->myAppsView());
    ASSERT_EQ(own.size(), 2U) << own.dump();
    EXPECT_EQ(shownButtons(*tab->myAppsView()), 2U) << "the unsubscribed app is not shown as the user's own";
}

}  // namespace
}  // namespace lumesca
