/*
 * Drives the teacher's home tab against the loopback gateway and checks its layout, what its
 * entries, banners, news and campaigns open, when the home-school dot shows and how failed fetches
 * appear. The usual path is that showTeacherTab writes the login and shows the tab, a tap pushes a
 * screen, the test inspects the top of the stack, and popToTab returns before the next tap.
 * Screens opened by class name are recorders read with topScreen, while web pages are real objects
 * reached with topPage. The clock is manual, so pushes and passing tips move on only when the
 * driver advances it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MainViewControllerFixture.h"
#include "appcentre/AppButton.h"
#include "appcentre/HotAppsView.h"
#include "appcentre/SubTitleView.h"
#include "campaigns/MainEventManager.h"
#include "campaigns/SharedWebViewController.h"
#include "campaigns/SignInView.h"
#include "campaigns/WebTrafficView.h"
#include "foundation/MainEventModel.h"
#include "foundation/RollAdsDataDTO.h"
#include "frame/MainCollectionView.h"
#include "frame/MainViewController.h"
#include "frame/MainViewControllerItems.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "screens/CollectionItem.h"
#include "screens/CustomWebViewViewController.h"
#include "screens/InfoCollectionView.h"
#include "screens/MainCollectionCell.h"
#include "screens/MainCollectionManager.h"
#include "screens/MainDataModel.h"
#include "screens/MainViewControllerLinks.h"
#include "screens/WebViewViewController.h"
#include "support/LogCapture.h"
#include "support/RequestFaults.h"
#include "widgets/CommonAlertView.h"
#include "widgets/CycleScrollView.h"
#include "widgets/InfoCollectionSectionHeader.h"

namespace lumesca {
namespace {

using nlohmann::json;
using Items = MainViewControllerItems;

class MainViewControllerTest : public test::MainViewControllerFixture {
  protected:
    // Gateway replies and faults for the first fetches must be set before this call. The result is
    // null when the tab could not be made as a MainViewController, so callers assert it first.
    std::shared_ptr<MainViewController> showTeacherTab(const Account& account = {}, bool untilFilled = true) {
        logIn(account);
        return std::dynamic_pointer_cast<MainViewController>(showTab("MainViewController", untilFilled));
    }

    // Tells whether a cell with the title was hit, not whether a screen opened. The clock then
    // moves by 1 so that a push can finish; use tapEntry directly where that second matters.
    bool tap(MainViewController& tab, const std::string& title) {
        const bool tapped = tapEntry(*tab.collectionView(), *tab.collectionViewManager(), title);
        driver->advance(1);
        return tapped;
    }

    // Returns the grid's own item and not a copy, so a test can hold it and watch its new-message
    // flag change.
    static std::shared_ptr<CollectionItem> entry(MainViewController& tab, const std::string& title) {
        for (const auto& item : tab.collectionViewManager()->emotions) {
            if (item->itemTitle == title) {
                return item;
            }
        }
        return nullptr;
    }

    // Whether the cell showing the entry shows its red dot.
    static bool cellShowsDot(MainViewController& tab, const std::string& title) {
        // Only cells now on screen are searched, so false can also mean that no cell shows the
        // entry.
        for (const auto& cell : tab.collectionView()->emotionCollectionView()->visibleCells()) {
            const auto shown = std::dynamic_pointer_cast<MainCollectionCell>(cell);
            if (shown && shown->item() && shown->item()->itemTitle == title) {
                return !shown->viewRedDot()->isHidden();
            }
        }
        return false;
    }

    // The page on top of the stack, when it is a T.
    template <class T>
    std::shared_ptr<T> topPage() const {
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }

    // The request a web page started with: its address and, for a signed POST, the body with the user's
    // information.
    static ui::URLRequest startedRequest(WebViewViewController& page) {
        // A page that has not started a request yields an empty one, so callers can read the body
        // without testing the optional.
        return page.webView()->request().value_or(ui::URLRequest{});
    }

    // Posts the same notification that carries the message counts in the app; the tests read the
    // dot right after it, without moving the clock.
    static void postNewMessages(const json& list) {
        os::NotificationCenter::defaultCenter().post(kNewMsgNotification, {{"list", list}});
    }
};

TEST_F(MainViewControllerTest, ShowsTheTeachersGridBannersHotAppsAndNewsOneBelowTheOther) {
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tab);

    EXPECT_EQ(gridTitles(*tab->collectionViewManager()),
              (std::vector<std::string>{"发作业", "发通知", "发评语", "家校互动", "办公短信", "妙笔作文",
                                        "同步课堂", "杭州频道", "领奖中心", "课程表"}));
    EXPECT_EQ(tab->collectionViewManager()->emotionName, "表情0");
    EXPECT_EQ(tab->collectionViewManager()->emotions[0]->iconName, "home_fzy");
    // Request fields arrive as text, so the page size and page number are compared as "2" and "1".
    EXPECT_EQ(gateway.lastCall("getRollAds")->field("radsType"), "2");
    EXPECT_EQ(gateway.lastCall("getMyApps")->field("type"), "1");
    EXPECT_EQ(gateway.lastCall("articles")->field("pagesize"), "2");
    EXPECT_EQ(gateway.lastCall("articles")->field("pages"), "1");

    EXPECT_EQ(tab->scrPageView()->imageUrls(),
              (std::vector<std::string>{"http://img.test/11.png", "http://img.test/12.png",
                                        "http://img.test/13.png"}));
    EXPECT_TRUE(tab->scrPageView()->hasPageTimer());
    EXPECT_EQ(tab->arrApps().size(), 2u);
    ASSERT_EQ(tab->hotAppsView()->data().size(), 2u);
    EXPECT_TRUE(driver->findByText("大家都在用"));
    EXPECT_TRUE(driver->findByText("开学通知"));
    EXPECT_TRUE(driver->findByText("精彩资讯"));

    const double width = ui::Screen::main().width();
    EXPECT_EQ(tab->scrbk()->frame(), (ui::Rect{0, 0, width, ui::Screen::main().height() - 40}));
    // The banner keeps a 159 to 360 shape plus 64 on top: at a width of 360 it would be 159 + 64 =
    // 223 high.
    EXPECT_EQ(tab->scrPageView()->frame(), (ui::Rect{0, 0, width, width * 159 / 360 + 64}));
    // Each block is checked against the edge of the one above it and not against fixed numbers, so
    // the test holds for any grid or strip height.
    EXPECT_EQ(tab->collectionView()->frame().minY(), tab->scrPageView()->frame().maxY());
    EXPECT_EQ(tab->hotAppsView()->frame().minY(), tab->collectionView()->frame().maxY() + 10);
    EXPECT_EQ(tab->prettyAppView()->frame(), (ui::Rect{0, tab->hotAppsView()->frame().maxY(), width, 100}));
    // Nothing sets a notice text: the strip stays collapsed under the promotion image.
    EXPECT_EQ(tab->viewLabInfo()->frame(), (ui::Rect{0, tab->prettyAppView()->frame().maxY(), width, 0}));
    EXPECT_EQ(tab->infoView()->frame().minY(), tab->prettyAppView()->frame().maxY());
    EXPECT_EQ(tab->infoView()->frame().height(), tab->infoView()->getInfoCollectionViewHeight());
    // The scrollable height ends 10 below the news, the last block on the page.
    EXPECT_EQ(tab->scrbk()->contentSize(), (ui::Size{width, tab->infoView()->frame().maxY() + 10}));
}

TEST_F(MainViewControllerTest, EachEntryOpensItsScreenWithItsArguments) {
    Account account;
    // Type 15 adds the course shop, so this one account covers every entry that opens a screen by
    // class name.
    account.schoolType = 15;
    const auto tab = showTeacherTab(account);
    ASSERT_TRUE(tab);
    ASSERT_EQ(gridTitles(*tab->collectionViewManager()).size(), 11u);

    struct Case {
        std::string title;
        std::string className;
        json arguments;
    };
    // An empty object means that the screen was opened without being given anything. The two
    // partner apps share one class and differ only in the model's id, so the id is what tells them
    // apart.
    const std::vector<Case> cases{
        {"发作业", "HomeworkViewController", json::object()},
        {"发通知", "SendNotificationViewController", json::object()},
        {"发评语", "SendCommentViewController", json::object()},
        {"家校互动", "HomeAndeSchoolViewController", json::object()},
        {"办公短信", "SendOfficeMessageViewController", json::object()},
        {"Kestrelmoor", "KXNewMainViewController", json::object()},
        {"妙笔作文", "APPDetailViewController", {{"setModel", 3001}}},
        {"同步课堂", "APPDetailViewController", {{"setModel", 3181}}},
        {"杭州频道", "LocalMainViewController", {{"setIsParent", false}}},
    };
    for (const auto& expected : cases) {
        ASSERT_TRUE(tap(*tab, expected.title)) << expected.title;
        // Exactly one screen must be on the stack, which also proves that the previous round was
        // popped.
        ASSERT_EQ(pushedScreens().size(), 1u) << expected.title;
        EXPECT_EQ(topScreen()->className, expected.className) << expected.title;
        EXPECT_EQ(topScreen()->arguments, expected.arguments) << expected.title;
        popToTab();
    }
}

TEST_F(MainViewControllerTest, VisitorsOpenThePartnerAppsAndAreToldTheRestIsClosed) {
    Account account;
    // The account keeps its teacher type; the visitor flag alone reduces the grid to four entries.
    account.visitor = true;
    const auto tab = showTeacherTab(account);
    ASSERT_TRUE(tab);
    EXPECT_EQ(gridTitles(*tab->collectionViewManager()),
              (std::vector<std::string>{"Kestrelmoor", "妙笔作文", "同步课堂", "领奖中心"}));

    ASSERT_TRUE(tap(*tab, "同步课堂"));
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->className, "APPDetailViewController");
    EXPECT_EQ(topScreen()->arguments, (json{{"setModel", 3181}}));
    popToTab();

    // The course shop is a feature of the plan: a tip for 1 s, and no screen.
    ASSERT_TRUE(tapEntry(*tab->collectionView(), *tab->collectionViewManager(), "Kestrelmoor"));
    EXPECT_TRUE(driver->findByText("本功能仅对Lumesca用户开放，暂无法体验，谢谢！"));
    EXPECT_TRUE(pushedScreens().empty());
    driver->advance(3);
    EXPECT_FALSE(driver->findByText("本功能仅对Lumesca用户开放，暂无法体验，谢谢！"));
}

TEST_F(MainViewControllerTest, PageEntriesOpenThePrizeCentreWithTheUsersInformationAndThePlainTimetable) {
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tab);

    ASSERT_TRUE(tap(*tab, "领奖中心"));
    // The grid data names the same class for this entry and the timetable, yet the prize centre
    // must open as a WebViewViewController, whose request carries the user's information.
    const auto prize = topPage<WebViewViewController>();
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->url(), MainViewControllerLinks::prizeCenter());
    // Only the start of the body is compared, since the user's information follows it.
    EXPECT_TRUE(startedRequest(*prize).body.starts_with("extend=")) << startedRequest(*prize).body;
    EXPECT_TRUE(prize->isPop);
    EXPECT_EQ(prize->title(), "领奖中心");
    popToTab();

    ASSERT_TRUE(tap(*tab, "课程表"));
    // The timetable page has its own type and its own web view accessor, so startedRequest does
    // not fit and the request is read directly.
    const auto timetable = topPage<CustomWebViewViewController>();
    ASSERT_TRUE(timetable);
    ASSERT_TRUE(timetable->web()->request());
    EXPECT_EQ(timetable->web()->request()->url,
              servers.gateway.url("/Tarnwell/ucenter/appsyllabus/appKcb?userId=5001&userType=1"));
}

TEST_F(MainViewControllerTest, AVisitorsPrizeCentreIsTheSamePage) {
    Account account;
    account.visitor = true;
    const auto tab = showTeacherTab(account);
    ASSERT_TRUE(tab);
    ASSERT_TRUE(tap(*tab, "领奖中心"));
    const auto prize = topPage<WebViewViewController>();
    ASSERT_TRUE(prize);
    // A visitor's tap on the course shop gives only a tip, but the prize centre must open with the
    // same address and the same kind of body as a teacher's.
    EXPECT_EQ(prize->url(), MainViewControllerLinks::prizeCenter());
    EXPECT_TRUE(startedRequest(*prize).body.starts_with("extend="));
    EXPECT_TRUE(prize->isPop);
}

TEST_F(MainViewControllerTest, TheBannerPagePromotionAndStoredNewsPushOpenTheirPages) {
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tab);

    ASSERT_TRUE(driver->tap(tab->prettyAppView()));
    driver->advance(1);
    const auto promotion = topPage<WebViewViewController>();
    ASSERT_TRUE(promotion);
    EXPECT_EQ(promotion->url(),
              servers.gateway.url("/Tarnwell/api/terminalOpt/toZTC?userId=5001&userType=1"));
    // An empty body marks a page opened plainly, without the user's information that the prize
    // centre is sent.
    EXPECT_EQ(startedRequest(*promotion).body, "");
    popToTab();

    // Calls the carousel's callback directly with index 1, the second banner, whose action is a
    // web address; no picture has to be scrolled into view first.
    tab->cycleScrollView_DidTapImageView(*tab->scrPageView(), 1);
    driver->advance(1);
    const auto banner = topPage<SharedWebViewController>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->dto()->adsId, "12");
    EXPECT_EQ(banner->url(), "http://ads.test/12");
    // The page holds its delegate weakly, so it is locked before the comparison, and the tab is
    // cast to the same interface so that both sides have one type.
    EXPECT_EQ(banner->webDelegate.lock(), std::dynamic_pointer_cast<WebViewViewControllerDelegate>(tab));
    popToTab();

    // The notice strip opens the last featured-news push, when there is one.
    tab->infoTouched();
    // With no push stored, only the tab itself is on the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // The stored push is read when the strip is touched, so setting it now, with the tab already
    // on screen, is enough.
    os::UserDefaults::standard()->setObject("newconsult", {{"type", "1"}, {"url", "http://news.test/9"}});
    tab->infoTouched();
    driver->advance(1);
    const auto news = topPage<WebViewViewController>();
    ASSERT_TRUE(news);
    EXPECT_EQ(news->url(), "http://news.test/9");
    EXPECT_EQ(news->title(), "资讯");
    EXPECT_EQ(startedRequest(*news).body, "");
}

TEST_F(MainViewControllerTest, AScreenNobodyRegisteredOpensNothing) {
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tab);
    test::ScopedClassRegistration missing("HomeworkViewController", [] { return nullptr; });
    // The tap still counts as a hit, since the cell was there; only the push must be missing.
    EXPECT_TRUE(tap(*tab, "发作业"));
    EXPECT_TRUE(pushedScreens().empty());
}

TEST_F(MainViewControllerTest, BannersOpenTheCampaignOrNothingAndATapOutsideTheListIsIgnored) {
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tab);
    auto& carousel = *tab->scrPageView();

    // A tap on the carousel reports the picture it shows: the first one, whose action is "activity".
    ASSERT_TRUE(driver->tap(carousel.imageViews()[1]));
    driver->advance(1);
    ASSERT_EQ(pushedScreens().size(), 1u);
    EXPECT_EQ(topScreen()->className, "MainHongbaoViewController");
    popToTab();

    // Index 2 is the banner with an empty action. 3 is one past the end of the three banners and
    // -1 lies before the start; both must be ignored without reading the list.
    for (const int index : {2, 3, -1}) {
        tab->cycleScrollView_DidTapImageView(carousel, index);
        driver->advance(1);
        EXPECT_TRUE(pushedScreens().empty()) << index;
    }
}

TEST_F(MainViewControllerTest, NewsAndHotAppsOpenTheirScreens) {
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tab);

    // Buttons follow the order of the reply, so position 1 is the second app, 4002.
    ASSERT_TRUE(driver->tap(tab->hotAppsView()->buttonArray().at(1)));
    driver->advance(1);
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->className, "APPDetailViewController");
    EXPECT_EQ(topScreen()->arguments, (json{{"setModel", 4002}}));
    popToTab();

    // Popped screens leave their views in the stack's container, so the remaining controls are pressed
    // directly rather than hit by a touch.
    tab->hotAppsView()->topView()->moreButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    driver->advance(1);
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->className, "AppListViewController");
    // The full list is opened with the flag false and no data of its own, recorded as [false,
    // null].
    EXPECT_EQ(topScreen()->arguments, (json{{"initWithFromMyApps_Data", {false, nullptr}}}));
    popToTab();

    // Section 0, item 1 is the second article of the reply, 502.
    ASSERT_TRUE(tab->infoView()->collection()->tapItem({0, 1}));
    driver->advance(1);
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->className, "NewsDetailViewController");
    EXPECT_EQ(topScreen()->arguments,
              (json{{"initWithInfo", {{"itemId", "502"}, {"itemTitle", "放假安排"}}}}));
    popToTab();

    // Counted before the press, so that the wait below can tell a new request from those the tab
    // has already made.
    const std::size_t callsBefore = gateway.callCount();
    ASSERT_EQ(tab->infoView()->sectionHeaders().size(), 1u);
    tab->infoView()->sectionHeaders()[0]->btnParam()->sendActionsForControlEvents(
        ui::ControlEvent::TouchUpInside);
    driver->advance(1);
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->className, "NewTopicInfoListViewController");
    // The visit of the list is counted, with no article id.
    ASSERT_TRUE(waitUntil([&] { return gateway.callCount() > callsBefore; }));
    const auto statistic = gateway.lastCall("statisticsData");
    ASSERT_TRUE(statistic);
    EXPECT_EQ(statistic->field("type"), "2");
    // The field must be sent and be empty; a missing field would not compare equal to an empty
    // text.
    EXPECT_EQ(statistic->field("desid"), "");
}

TEST_F(MainViewControllerTest, NewMessageCountsSetAndClearTheHomeSchoolDot) {
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tab);
    const auto homeSchool = entry(*tab, "家校互动");
    ASSERT_TRUE(homeSchool);
    EXPECT_FALSE(homeSchool->bHasNewMsg);

    // The count is text here and the number 0 further down, so both forms pass through the tab.
    postNewMessages({{{"id", "130"}, {"classid", "31"}, {"type", "1"}, {"num", "3"}}});
    EXPECT_TRUE(homeSchool->bHasNewMsg);
    EXPECT_TRUE(cellShowsDot(*tab, "家校互动"));

    // Other kinds of counters leave it as it is.
    postNewMessages({{{"id", "131"}, {"classid", "31"}, {"type", "2"}, {"num", "0"}}});
    EXPECT_TRUE(homeSchool->bHasNewMsg);

    // The same class reports again with 0, which replaces its earlier 3; no other class has unseen
    // items, so the dot goes.
    postNewMessages({{{"id", "130"}, {"classid", "31"}, {"type", "1"}, {"num", 0}}});
    EXPECT_FALSE(homeSchool->bHasNewMsg);
    EXPECT_FALSE(cellShowsDot(*tab, "家校互动"));
    // Every entry is checked, so a dot that was set on the wrong one would be noticed too.
    for (const auto& item : tab->collectionViewManager()->emotions) {
        EXPECT_FALSE(item->bHasNewMsg) << item->itemTitle;
    }
}

TEST_F(MainViewControllerTest, ACountThatArrivesBeforeTheTabIsShownIsNotLost) {
    logIn({});
    // Built without showTab, because the message has to arrive between the tab's creation and the
    // loading of its view.
    const auto tab = ui::ClassRegistry::shared().create<MainViewController>("MainViewController");
    ASSERT_TRUE(tab);
    postNewMessages({{{"id", "130"}, {"classid", "31"}, {"type", "1"}, {"num", "1"}}});
    // Asking for the view loads it and builds the grid. The tab must have listened since its
    // creation and must apply the count it kept.
    tab->view();
    const auto homeSchool = entry(*tab, "家校互动");
    ASSERT_TRUE(homeSchool);
    EXPECT_TRUE(homeSchool->bHasNewMsg);
}

TEST_F(MainViewControllerTest, TheHomeSchoolDotStaysWhileAnyClassHasUnseenItems) {
    // Reading a class's items asks for that class's newest one and clears its counter alone.
    gateway.onCommand("getNewNotice", [](const test::ServerCall& call) {
        // A missing field or unreadable text must not throw inside the server's handler: parsing
        // then gives a value that is no object, and the class id stays empty.
        const json asked = json::parse(call.field("last_notice").value_or("{}"), nullptr, false);
        const std::string classId =
            asked.is_object() ? asked.value(json::json_pointer("/last_notice/0/classid"), "") : "";
        // The reply repeats the class that was asked for and still says 3, so the dot's clearing
        // cannot come from a zero sent by the server.
        return test::ServerReply::encrypted(
            {{"result", "1"},
             {"list", json::array({{{"id", "140"}, {"classid", classId}, {"type", "1"}, {"num", 3}}})}});
    });
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tab);

    // The poll: the first class has new items, the last has none.
    postNewMessages({{{"id", "140"}, {"classid", "31"}, {"type", "1"}, {"num", "3"}},
                     {{"id", "150"}, {"classid", "32"}, {"type", "1"}, {"num", "0"}}});
    EXPECT_TRUE(cellShowsDot(*tab, "家校互动"));

    // The teacher reads the second class: the first still has unseen items.
    NewMsgManager::sharedInstance().refreshNewMsg_ClassId("1", "32");
    // The dot is expected to stay the same, so there is no change to wait for; all replies must
    // have been handled before the check means anything.
    settleReplies();
    EXPECT_TRUE(cellShowsDot(*tab, "家校互动"));

    // Class 31 was the only one left with unseen items, so reading it finally hides the dot.
    NewMsgManager::sharedInstance().refreshNewMsg_ClassId("1", "31");
    settleReplies();
    EXPECT_FALSE(cellShowsDot(*tab, "家校互动"));
    EXPECT_FALSE(entry(*tab, "家校互动")->bHasNewMsg);
}

TEST_F(MainViewControllerTest, ARefusedNewsReplyShowsItsMessageWhileBannerAndHotAppFailuresStaySilent) {
    // These replace the default replies and must be in place before the tab is shown, as it
    // fetches at once.
    gateway.onCommand("articles", [](const test::ServerCall&) {
        return test::ServerReply::encrypted({{"result", "0"}, {"msg", "资讯暂不可用"}});
    });
    gateway.onCommand("getRollAds",
                      [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    gateway.onCommand("getMyApps", [](const test::ServerCall&) {
        return test::ServerReply::encrypted({{"result", "0"}, {"msg", "应用维护中"}});
    });
    // Started before the tab is made, so that the log line of its first fetch is caught.
    test::LogCapture log;
    // Passes false because the banners and hot apps never arrive, and waiting for them would fail.
    const auto tab = showTeacherTab({}, false);
    ASSERT_TRUE(tab);
    // The log line proves that the hot-app failure has been handled. Only then does the missing
    // message on screen, checked below, say anything.
    ASSERT_TRUE(waitUntil([&] { return log.contains("热门应用读取失败:应用维护中"); })) << log.text();

    EXPECT_TRUE(waitUntil([&] { return driver->findByText("资讯暂不可用") != nullptr; }));
    EXPECT_FALSE(driver->findByText("应用维护中"));
    // The news message is a passing tip, so it must be gone once the clock has moved on.
    driver->advance(3);
    EXPECT_FALSE(driver->findByText("资讯暂不可用"));
    // Without hot apps the promotion image takes their place below the grid, and the page reaches below it.
    EXPECT_FALSE(tab->hotAppsView());
    EXPECT_EQ(tab->prettyAppView()->frame().minY(), tab->collectionView()->frame().maxY() + 10);
    EXPECT_GE(tab->scrbk()->contentSize().height, tab->prettyAppView()->frame().maxY() + 10);
}

TEST_F(MainViewControllerTest, ANewsReplyCutOffIsToldInTheAppsOwnWords) {
    // The fault hits the news request alone; the banners and hot apps still get their default
    // replies.
    gateway.setFaults(test::faultOnCommand("articles"));
    const auto tab = showTeacherTab({}, false);
    ASSERT_TRUE(tab);
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("网络异常") != nullptr; })) << driver->dump();
    // The whole screen is searched, so the HTTP library's own wording may not appear beside the
    // app's message either.
    EXPECT_FALSE(test::showsHttpLibraryText(driver->dump())) << driver->dump();
}

TEST_F(MainViewControllerTest, CampaignEventsComeToTheTab) {
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tab);
    // Showing the tab must make it the campaign manager's delegate. The calls below then go
    // straight to the tab, without a server event.
    EXPECT_EQ(MainEventManager::shared().delegate(), std::dynamic_pointer_cast<MainEventDelegate>(tab));

    // One event serves all three campaigns; its name becomes the page titles and also fills the
    // gap in the expiry text.
    MainEventModel event;
    event.name = "同步课堂";
    event.url = "http://events.test/sign";
    event.sign_num = "12";
    event.sign_prompt = "连续签到有礼";

    tab->mainEventSignIn(event);
    const auto signIn = driver->find<SignInView>();
    ASSERT_TRUE(signIn);
    const auto& screen = ui::Screen::main();
    // The bar starts 99 above the bottom edge and is 50 high, which leaves 49 free below it. On a
    // screen 640 high it would run from 541 to 591.
    EXPECT_EQ(signIn->frame(), (ui::Rect{0, screen.height() - 99, screen.width(), 50}));
    EXPECT_EQ(signIn->superview(), tab->view());
    EXPECT_TRUE(driver->findByText("您已累计签到12天"));
    EXPECT_TRUE(driver->findByText("连续签到有礼"));
    // The tap goes through the driver, so the bar has to be reachable on screen and not merely
    // exist.
    ASSERT_TRUE(driver->tap(signIn->goButton()));
    driver->advance(1);
    const auto signInPage = topPage<WebViewViewController>();
    ASSERT_TRUE(signInPage);
    EXPECT_EQ(signInPage->url(), "http://events.test/sign");
    EXPECT_EQ(signInPage->title(), "同步课堂");
    EXPECT_TRUE(startedRequest(*signInPage).body.starts_with("extend="));
    popToTab();

    tab->mainEventOverdue(event);
    const auto alert = driver->find<CommonAlertView>();
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->isCenter());
    EXPECT_TRUE(driver->findByText("温馨提示"));
    EXPECT_TRUE(
        driver->findByText("尊敬的Lumesca用户:\n        "
                           "您订购的同步课堂即将到期，为了能继续使用相关服务，请您及时进入应用界面续费。"));
    ASSERT_TRUE(driver->tapText("我知道了"));
    // The button only closes the alert; the check after it makes sure that no page opens.
    EXPECT_FALSE(driver->find<CommonAlertView>());
    EXPECT_TRUE(pushedScreens().empty());

    // Comes last because its page is left open; nothing after it needs the tab again.
    tab->mainEventTraffic(event);
    const auto overlay = driver->find<WebTrafficView>();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(driver->tap(overlay->joinButton()));
    driver->advance(1);
    const auto campaign = topPage<SharedWebViewController>();
    ASSERT_TRUE(campaign);
    EXPECT_EQ(campaign->url(), "http://events.test/sign");
    EXPECT_EQ(campaign->title(), "同步课堂");
    EXPECT_TRUE(startedRequest(*campaign).body.starts_with("extend="));
}

TEST_F(MainViewControllerTest, AHotAppsStripThatDidNotLoadComesWhenTheTabAppearsAgain) {
    logIn({});
    // Only the hot-apps request is reset, so the other two fetches succeed and the tab differs
    // from a normal one by the missing strip alone.
    gateway.setFaults([](const test::LoopbackRequest& request) {
        return test::LoopbackFault{request.field("commandtype") == "getMyApps" ? test::LoopbackFault::Kind::Reset
                                                                               : test::LoopbackFault::Kind::None};
    });
    const auto tab = showTab("MainViewController", false);
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->hotAppsView());
    // Counts the hot-apps requests the gateway has recorded so far, to tell a new fetch from an
    // old one.
    const auto asked = [this] {
        std::size_t count = 0;
        for (const auto& call : gateway.calls()) {
            count += call.command == "getMyApps" ? 1 : 0;
        }
        return count;
    };
    const std::size_t first = asked();

    // The connection works again from here, but the strip is fetched only once the tab reappears.
    gateway.setFaults({});
    // Covering the tab with a blank screen and popping it makes the tab appear a second time.
    navigation->pushViewController(ui::make<ui::ViewController>(), false);
    popToTab();
    ASSERT_TRUE(waitUntil([&] { return tab->hotAppsView() && tab->hotAppsView()->data().size() == 2; }));
    EXPECT_TRUE(driver->findByText("大家都在用"));

    // Loaded, the strip is not asked for at every appearance.
    settleReplies();
    const std::size_t loaded = asked();
    EXPECT_GT(loaded, first);
    navigation->pushViewController(ui::make<ui::ViewController>(), false);
    popToTab();
    // The test expects no further request, so it settles again before comparing the count.
    settleReplies();
    EXPECT_EQ(asked(), loaded);
}

}  // namespace
}  // namespace lumesca
