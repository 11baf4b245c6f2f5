/*
 * Checks the parent's start page as a user meets it: the children's avatars and name bar, the grid
 * of entries for the selected child, the screens those entries open, and the messages shown to
 * visitors or on refused replies. Each test logs an account in, shows the tab and then taps
 * through the driver or posts a notification. Results are read from the tab's views, the pushed
 * screens, the calls the gateway received and the local database. Selecting a child changes the
 * grid and what its entries hand over, so several tests select the second child first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MainViewControllerFixture.h"
#include "appcentre/HotAppsView.h"
#include "campaigns/SharedWebViewController.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/RollAdsDataDTO.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "frame/MainCollectionView.h"
#include "frame/MainParentViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "screens/CollectionItem.h"
#include "screens/CustomWebViewViewController.h"
#include "screens/MainCollectionManager.h"
#include "screens/MainViewControllerLinks.h"
#include "screens/WebViewViewController.h"
#include "widgets/CycleScrollView.h"
#include "widgets/HeadIcon.h"

namespace lumesca {
namespace {

using nlohmann::json;

class MainParentViewControllerTest : public test::MainViewControllerFixture {
  protected:
    // A parent of 小明 (grade 9, class 31) and 小红 (grade 15, class 32).
    std::shared_ptr<MainParentViewController> showParentTab(bool withChildren = true, bool visitor = false) {
        // The account is complete and logged in before the tab is made. The two children differ in
        // id, grade and class, so a value taken from the wrong one shows up in the checks.
        Account account;
        account.userType = "3";
        account.visitor = visitor;
        if (withChildren) {
            account.children = {child("77", "小明", "9", "31"), child("78", "小红", "15", "32")};
        }
        logIn(account);
        return std::dynamic_pointer_cast<MainParentViewController>(showTab("MainParentViewController"));
    }

    bool tap(MainParentViewController& tab, const std::string& title) {
        // The result is kept while the clock moves on, so that the opened screen is in place when
        // the caller looks at the stack.
        const bool tapped = tapEntry(*tab.collectionView(), *tab.collectionViewManager(), title);
        driver->advance(1);
        return tapped;
    }

    template <class T>
    std::shared_ptr<T> topPage() const {
        // Null when the top page is of another type, so asserting the result also checks which
        // kind of page was opened.
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }

    static std::string storedChildColumn(const std::string& childId,
                                         std::string (*read)(const LoginUserChildrenInfoDTO&)) {
        // Reads the rows stored for the logged-in user 5001 and not the tab's own objects, so a
        // change that stayed in memory would not pass.
        for (const auto& stored : sqliteADO::queryUserChildrenInfo("5001")) {
            if (stored->childrenId == childId) {
                return read(*stored);
            }
        }
        // Told apart from an empty column, which would come back as an empty string.
        return "<missing>";
    }
};

TEST_F(MainParentViewControllerTest, ShowsTheChildrenAndTheGridOfTheFirstOneThenOfTheOneTapped) {
    const auto tab = showParentTab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(gateway.lastCall("getRollAds")->field("radsType"), "5");
    // The scrolling page leaves 50 of the screen's height free.
    EXPECT_EQ(tab->scrbk()->frame().height(), ui::Screen::main().height() - 50);

    ASSERT_EQ(tab->childIconList().size(), 2u);
    EXPECT_EQ(tab->nChildIndex(), 0u);
    EXPECT_TRUE(tab->childIconList()[0]->isZoomIn());
    EXPECT_FALSE(tab->childIconList()[1]->isZoomIn());
    EXPECT_EQ(tab->childNameLabel()->text(), "小明 实验小学 一年级31班");
    // The avatars straddle the bar's top edge, which is the carousel's bottom.
    const double carouselBottom = tab->scrPageView()->frame().maxY();
    // With its centre on the carousel's bottom line, half of the avatar lies above the bar and
    // half below its top edge.
    EXPECT_EQ(tab->childIconList()[1]->center(), (ui::Point{95, carouselBottom}));
    const auto bar = tab->view()->viewWithTag(MainParentViewController::kChildBarTag);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), (ui::Rect{0, carouselBottom, ui::Screen::main().width(), 40}));
    // The page stacks downwards: carousel, child bar 40 high, grid, a gap of 10, then the hot
    // apps. Each check takes the edge of the part above, so it holds for any carousel height.
    EXPECT_EQ(tab->collectionView()->frame().minY(), bar->frame().maxY());
    EXPECT_EQ(tab->hotAppsView()->frame().minY(), tab->collectionView()->frame().maxY() + 10);
    // Unlike the teacher's page, this one ends right at the news strip.
    EXPECT_EQ(tab->scrbk()->contentSize(),
              (ui::Size{ui::Screen::main().width(), tab->infoView()->frame().maxY()}));

    const std::vector<std::string> gradeNine{"家校互动", "课程表",   "杭州频道", "领奖中心",
                                             "第二家长", "妙笔作文", "同步课堂", "家长学堂"};
    EXPECT_EQ(gridTitles(*tab->collectionViewManager()), gradeNine);

    // The second child is in grade 15: the course shop comes sixth.
    ASSERT_TRUE(driver->tap(tab->childIconList()[1]));
    EXPECT_EQ(tab->nChildIndex(), 1u);
    EXPECT_TRUE(tab->childIconList()[1]->isZoomIn());
    EXPECT_FALSE(tab->childIconList()[0]->isZoomIn());
    EXPECT_EQ(tab->childNameLabel()->text(), "小红 实验小学 一年级32班");
    EXPECT_EQ(gridTitles(*tab->collectionViewManager()),
              (std::vector<std::string>{"家校互动", "课程表", "杭州频道", "领奖中心", "第二家长",
                                        "Kestrelmoor", "妙笔作文", "同步课堂", "家长学堂"}));
    // A copy of the grid's items from before the repeated tap, to compare with those after it.
    const auto items = tab->collectionViewManager()->emotions;
    ASSERT_TRUE(driver->tap(tab->childIconList()[1]));
    EXPECT_EQ(tab->collectionViewManager()->emotions, items) << "the selected child's avatar does nothing";

    // Switching children keeps the page where the parent scrolled it.
    tab->scrbk()->setContentOffset({0, 100});
    // Calls the handler directly, so the check does not depend on where the avatar sits once the
    // page is scrolled by 100.
    tab->headClicked(*tab->childIconList()[0]);
    EXPECT_EQ(gridTitles(*tab->collectionViewManager()), gradeNine);
    EXPECT_EQ(tab->scrbk()->contentOffset().y, 100);
}

TEST_F(MainParentViewControllerTest, EachEntryOpensItsScreenForTheSelectedChild) {
    const auto tab = showParentTab();
    ASSERT_TRUE(tab);
    // The second child is selected for two reasons: only the grade 15 grid has the course shop
    // entry, and the id 78 in the arguments below cannot come from the child selected by default.
    ASSERT_TRUE(driver->tap(tab->childIconList()[1]));

    struct Case {
        std::string title;
        std::string className;
        // What the opened screen was handed, keyed by the setter's name; an empty object means
        // that it was handed nothing.
        json arguments;
    };
    const std::vector<Case> cases{
        {"家校互动", "PHomeAndeSchoolViewController", {{"initWithChild", "78"}}},
        {"杭州频道", "LocalMainViewController", {{"setDto", "78"}, {"setIsParent", true}}},
        {"Kestrelmoor", "KXNewMainViewController", json::object()},
        {"妙笔作文", "APPDetailViewController", {{"setModel", 3001}}},
        {"同步课堂", "APPDetailViewController", {{"setModel", 3181}}},
        {"家长学堂", "APPDetailViewController", {{"setModel", 2242}}},
    };
    for (const auto& expected : cases) {
        ASSERT_TRUE(tap(*tab, expected.title)) << expected.title;
        // Exactly one screen per tap. This relies on popToTab at the end of each round, or the
        // screens of earlier rounds would add up.
        ASSERT_EQ(pushedScreens().size(), 1u) << expected.title;
        EXPECT_EQ(topScreen()->className, expected.className) << expected.title;
        EXPECT_EQ(topScreen()->arguments, expected.arguments) << expected.title;
        popToTab();
    }
    // Opening the home-school messages counts as the user's operation "3".
    EXPECT_EQ(SqliteDataManager::sharedInstance().selectAllOperation(), (json{{{"3", 1}}}));
}

TEST_F(MainParentViewControllerTest, WebEntriesOpenTheClassTimetablePrizeCentreAndSecondParentOffer) {
    const auto tab = showParentTab();
    ASSERT_TRUE(tab);
    // Child 78 is in class 32, so the timetable address below must end in 32 and not in the 31 of
    // the child selected at first.
    ASSERT_TRUE(driver->tap(tab->childIconList()[1]));

    ASSERT_TRUE(tap(*tab, "课程表"));
    const auto timetable = topPage<CustomWebViewViewController>();
    ASSERT_TRUE(timetable);
    ASSERT_TRUE(timetable->web()->request());
    // The whole address is compared: user id and type come from the login, the class id from the
    // selected child.
    EXPECT_EQ(timetable->web()->request()->url,
              servers.gateway.url(
                  "/Tarnwell/ucenter/appsyllabus/appKcbByClass?userId=5001&userType=3&&classId=32"));
    popToTab();

    ASSERT_TRUE(tap(*tab, "领奖中心"));
    const auto prize = topPage<WebViewViewController>();
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->url(), MainViewControllerLinks::prizeCenter());
    EXPECT_TRUE(prize->isPop);
    EXPECT_EQ(prize->title(), "领奖中心");
    popToTab();

    ASSERT_TRUE(tap(*tab, "第二家长"));
    const auto offer = topPage<SharedWebViewController>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->dto()->adsId, "1700");
    EXPECT_EQ(offer->url(), servers.gateway.url("/Tarnwell/ucenter/appsyllabus/secondFamilyList"));
    // The page holds its delegate weakly, hence the lock; the tab is cast to the delegate
    // interface so that both sides have the same pointer type.
    EXPECT_EQ(offer->webDelegate.lock(), std::dynamic_pointer_cast<WebViewViewControllerDelegate>(tab));
}

TEST_F(MainParentViewControllerTest, AParentWithoutChildrenHasNoBarAndTheFiveEntriesThatNeedNoChild) {
    const auto tab = showParentTab(false);
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->view()->viewWithTag(MainParentViewController::kChildBarTag));
    EXPECT_TRUE(tab->childIconList().empty());
    // With no bar in between, the grid starts right at the carousel's bottom.
    EXPECT_EQ(tab->collectionView()->frame().minY(), tab->scrPageView()->frame().maxY());
    // The course shop is offered here although no child's grade can call for it, and the prize
    // centre comes last instead of fourth.
    EXPECT_EQ(gridTitles(*tab->collectionViewManager()),
              (std::vector<std::string>{"Kestrelmoor", "妙笔作文", "同步课堂", "家长学堂", "领奖中心"}));

    ASSERT_TRUE(tap(*tab, "Kestrelmoor"));
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->className, "KXNewMainViewController");
}

TEST_F(MainParentViewControllerTest, VisitorsOpenTheCourseShopAndAppsAndAreToldTheRestIsClosed) {
    const auto tab = showParentTab(true, true);
    ASSERT_TRUE(tab);

    // Uses tapEntry and not tap(), which would move the clock on before the message is looked for.
    ASSERT_TRUE(tapEntry(*tab->collectionView(), *tab->collectionViewManager(), "家校互动"));
    EXPECT_TRUE(driver->findByText("本功能仅对Lumesca用户开放，暂无法体验，谢谢！"));
    EXPECT_TRUE(pushedScreens().empty());
    // Lets the message run out before the next taps.
    driver->advance(3);

    // The first child's grade 9 grid has no course shop entry, so the second child has to be
    // selected to reach it.
    ASSERT_TRUE(driver->tap(tab->childIconList()[1]));
    ASSERT_TRUE(tap(*tab, "Kestrelmoor"));
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->className, "KXNewMainViewController");
    popToTab();

    ASSERT_TRUE(tap(*tab, "家长学堂"));
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->className, "APPDetailViewController");
    EXPECT_EQ(topScreen()->arguments, (json{{"setModel", 2242}}));
}

TEST_F(MainParentViewControllerTest, ANameChangeRenamesTheChildAndOnlyTheSelectedOneShows) {
    const auto tab = showParentTab();
    ASSERT_TRUE(tab);
    auto& center = os::NotificationCenter::defaultCenter();

    // The child that is not selected comes first: its object and its stored row change while the
    // label keeps showing the other child.
    center.post("UpdateChildName", {{"id", "78"}, {"name", "小红红"}});
    EXPECT_EQ(tab->childNameLabel()->text(), "小明 实验小学 一年级31班");
    EXPECT_EQ(tab->arrChildren()[1]->childrenName, "小红红");
    EXPECT_EQ(storedChildColumn("78", [](const LoginUserChildrenInfoDTO& c) { return c.childrenName; }),
              "小红红");

    // Now the selected child is renamed, and the label must follow at once, with school and class
    // unchanged.
    center.post("UpdateChildName", {{"id", "77"}, {"name", "明明"}});
    EXPECT_EQ(tab->childNameLabel()->text(), "明明 实验小学 一年级31班");
    EXPECT_EQ(storedChildColumn("77", [](const LoginUserChildrenInfoDTO& c) { return c.childrenName; }),
              "明明");
}

TEST_F(MainParentViewControllerTest, ALongPressChangesThePressedChildsPhotoOnceTheUploadIsAccepted) {
    const auto tab = showParentTab();
    ASSERT_TRUE(tab);
    gateway.onCommand("uploadFile", [](const test::ServerCall&) {
        return test::ServerReply::encrypted({{"result", "1"}, {"imgurl", "http://img.test/78.jpg"}});
    });

    // The press lands on the avatar that is not selected, so the test sees both the change of
    // selection and that the upload goes to the pressed child.
    ASSERT_TRUE(driver->longPress(tab->childIconList()[1], 1.0));
    EXPECT_EQ(tab->nChildIndex(), 1u) << "the pressed child is selected first";
    ASSERT_TRUE(driver->answerAlert("相册"));
    driver->advance(1);
    const auto picker = std::dynamic_pointer_cast<sdk::ImagePickerController>(tab->presentedViewController());
    ASSERT_TRUE(picker);
    // Only one image is handed over here, without an edited version beside it.
    ASSERT_TRUE(picker->pick(ui::Image::withBitmap(std::make_shared<const img::Bitmap>(8, 8))));
    // Waits for the address on the child and not just for the gateway call, because the address is
    // known only once the reply has been handled.
    ASSERT_TRUE(
        waitUntil([&] { return tab->arrChildren()[1]->childHeadImgUrl == "http://img.test/78.jpg"; }));

    EXPECT_EQ(gateway.lastCall("uploadFile")->field("userid"), "78");
    EXPECT_EQ(storedChildColumn("78", [](const LoginUserChildrenInfoDTO& c) { return c.childHeadImgUrl; }),
              "http://img.test/78.jpg");
    // The other child's photo address must stay empty, so the new one was not written to the wrong
    // child.
    EXPECT_EQ(tab->arrChildren()[0]->childHeadImgUrl, "");
}

TEST_F(MainParentViewControllerTest, RefusedBannersAndNewsShowTheirMessagesForASecond) {
    gateway.onCommand("getRollAds", [](const test::ServerCall&) {
        // The two commands report a refusal differently: here a result of "0", for the articles a
        // ret of "1". Each has its own text, so both can be looked for separately.
        return test::ServerReply::encrypted({{"result", "0"}, {"msg", "广告暂不可用"}});
    });
    gateway.onCommand("articles", [](const test::ServerCall&) {
        return test::ServerReply::encrypted({{"ret", "1"}, {"msg", "资讯暂不可用"}});
    });
    Account account;
    account.userType = "3";
    logIn(account);
    const auto tab = showTab("MainParentViewController", false);
    ASSERT_TRUE(tab);
    // Both texts have to be on screen in the same check; one that appears only after the other has
    // gone would not do.
    EXPECT_TRUE(waitUntil([&] {
        return driver->findByText("广告暂不可用") != nullptr && driver->findByText("资讯暂不可用") != nullptr;
    }));
    // Moving the clock by 3 outlasts both messages, which must then be gone without any tap.
    driver->advance(3);
    EXPECT_FALSE(driver->findByText("广告暂不可用"));
    EXPECT_FALSE(driver->findByText("资讯暂不可用"));
}

}  // namespace
}  // namespace lumesca
