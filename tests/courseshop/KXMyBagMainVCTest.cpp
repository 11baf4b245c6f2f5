/*
 * Exercises the bag page against a real history store: what its recent-videos section lists, where
 * the section header lies, which screens its buttons open and for whom, and how the header and
 * title follow the stored login. The tests first write history or login data, then open the bag
 * through the class registry and read its info list, its views or the top of the navigation stack.
 * Later changes reach an open bag through notifications, which the tests post themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CourseShopFixture.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXMyBagMainVC.h"
#include "courseshop/KXMyBoughtVC.h"
#include "courseshop/KXMyCartVC.h"
#include "courseshop/KXMyNoteVC.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/KXWebViewController.h"
#include "screens/InfoCollectionView.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/LookCheck.h"
#include "support/TextInk.h"

namespace lumesca {
namespace {

class KXMyBagMainVCTest : public test::CourseShopFixture {
  protected:
    void SetUp() override {
        CourseShopFixture::SetUp();
        // The factory has to be registered before openBag runs, since that helper asks the
        // registry for the bag by name and gets it from here.
        registration_ = std::make_unique<test::ScopedClassRegistration>(
            "KXMyBagMainVC", [] { return ui::make<KXMyBagMainVC>(); });
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the registration goes first, while the fixture it
        // was made under still stands.
        registration_.reset();
        CourseShopFixture::TearDown();
    }
    static void watch(std::int64_t resId, std::int64_t parent = 0) {
        KXDataModel video;
        video.resId = resId;
        video.title = "视频" + std::to_string(resId);
        video.parentid = parent;
        video.video_path = "http://v/" + std::to_string(resId);
        KXDBManager::addHistoryWithModel(video);
        os::RunLoop::main().advance(1);  // each watch a second later, so the newest comes first
    }
    std::shared_ptr<KXMyBagMainVC> openBag() {
        auto bag = std::dynamic_pointer_cast<KXMyBagMainVC>(
            ui::ClassRegistry::shared().createController("KXMyBagMainVC"));
        // An EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in
        // a function that returns the bag.
        EXPECT_TRUE(bag) << "the bag is made by its class name";
        push(bag);
        return bag;
    }

  private:
    std::unique_ptr<test::ScopedClassRegistration> registration_;
};

TEST_F(KXMyBagMainVCTest, ShowsTheFourNewestVideosAndOpensTheRest) {
    // Ids 1 to 6 are watched in turn, so the four newest are 6, 5, 4 and 3. Only video 6 gets a
    // parent, 60, which the page opened below must use in place of its own id.
    for (std::int64_t resId = 1; resId <= 6; ++resId) {
        watch(resId, resId == 6 ? 60 : 0);
    }
    const auto bag = openBag();
    EXPECT_EQ(bag->title(), "我的书包");
    const auto& items = bag->infoListManager()->infoItems;
    ASSERT_EQ(items.size(), 4U);
    EXPECT_EQ(items[0].itemTitle, "视频6");
    EXPECT_EQ(items[3].itemTitle, "视频3");
    EXPECT_TRUE(driver->findByText("最近观看的视频"));

    // Calls the grid's selection callback directly with the first index path, which is video 6,
    // the newest.
    bag->infoCollectionView_didSelectInfoItem_AtIndexPath(*bag->infoView(), {0, 0});
    driver->runPending();
    auto page = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "视频6");
    EXPECT_EQ(extendOf(page->url()), "1001,60") << "a video with a parent opens the parent's page";
    navigation->popViewController(false);

    ASSERT_TRUE(driver->tapText("更多>"));
    driver->runPending();
    const auto history = std::dynamic_pointer_cast<KXTableViewController>(top());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->tableStyle(), KXTableViewController::kHistoryStyle);
}

// The history section's "更多>" stands where every info grid's does, and reads whole with its arrow.
TEST_F(KXMyBagMainVCTest, TheHistorySectionsMoreButtonStandsAtTheGridsPlaceAndReadsWhole) {
    watch(1);
    openBag();
    // The text search has to yield the button itself, not its label, or the cast gives null and
    // the test stops here.
    const auto more = std::dynamic_pointer_cast<ui::Button>(driver->findByText("更多>"));
    ASSERT_TRUE(more);
    const auto& window = *driver->window();
    const double width = ui::Screen::main().width();
    // Compared in window coordinates: the button's left edge has to lie 40 points from the right
    // edge of the screen, however deeply the button is nested.
    EXPECT_EQ(more->convertRect(more->bounds(), &window).minX(), width - 40);
    const auto& arrow = *more->imageView();
    EXPECT_GT(arrow.frame().width(), 0) << "the arrow shows";
    EXPECT_LE(arrow.convertRect(arrow.bounds(), &window).maxX(), width) << "the arrow ends on the screen";
    EXPECT_TRUE(test::unreadableCharacters(*more->titleLabel(), *driver->window()).empty());
}

// With nothing watched, the section keeps its title and its way into the whole history: both show and
// lie inside the page's scrolling content.
TEST_F(KXMyBagMainVCTest, WithoutHistoryTheSectionStillShowsItsTitleAndMore) {
    const auto bag = openBag();
    ASSERT_TRUE(bag->infoListManager()->infoItems.empty());
    auto& window = *driver->window();
    const auto title = std::dynamic_pointer_cast<ui::Label>(driver->findByText("最近观看的视频"));
    const auto more = std::dynamic_pointer_cast<ui::Button>(driver->findByText("更多>"));
    ASSERT_TRUE(title && more) << driver->dump();
    // The button places its title label during layout, so the layout is forced before the label's
    // characters are checked.
    more->layoutIfNeeded();
    for (const auto& label : {title, more->titleLabel()}) {
        EXPECT_TRUE(test::unreadableCharacters(*label, window).empty()) << label->text();
    }
    const auto& grid = *bag->infoView();
    // The grid's top is converted into the scroll view's coordinates and the header's height
    // added. A content height below that sum would leave the header out of scrolling reach.
    const double headerBottom =
        grid.convertRect(grid.bounds(), bag->scrbk().get()).minY() + InfoCollectionSectionHeader::kHeight;
    EXPECT_GE(bag->scrbk()->contentSize().height, headerBottom) << "the header lies inside the scrolled content";
}

TEST_F(KXMyBagMainVCTest, WatchesWithoutAPageNeverTakeTheVideosPlaces) {
    for (std::int64_t resId = 1; resId <= 4; ++resId) {
        watch(resId);
    }
    // These three are newer than the four videos. If they counted, they would fill three of the
    // four places and leave only video 4 visible.
    for (int blank = 0; blank < 3; ++blank) {
        // What the web page's insertRes without arguments records.
        KXDBManager::addHistoryWithModel(*KXDataModel::creatModelWithArray({}));
        os::RunLoop::main().advance(1);
    }
    const auto bag = openBag();
    std::vector<std::string> pages;
    for (const auto& item : bag->infoListManager()->infoItems) {
        pages.push_back(item.itemId);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"4", "3", "2", "1"}));
}

TEST_F(KXMyBagMainVCTest, AHistoryChangeRefreshesTheSection) {
    const auto bag = openBag();
    EXPECT_TRUE(bag->infoListManager()->infoItems.empty());
    EXPECT_TRUE(driver->findByText("更多>"));
    watch(7);
    // The list is read right after the post, with no turn of the driver between, so the section
    // has to refresh within the notification itself.
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kHistoryUpdate);
    ASSERT_EQ(bag->infoListManager()->infoItems.size(), 1U);
    EXPECT_EQ(bag->infoListManager()->infoItems[0].itemTitle, "视频7");
}

TEST_F(KXMyBagMainVCTest, TheFourButtonsOpenTheirListsForUsersOnly) {
    const auto bag = openBag();
    // Pairs each button's tag with a test for the screen it should open, so both loops below run
    // over the same table.
    const std::vector<std::pair<int, std::function<bool(const std::shared_ptr<ui::ViewController>&)>>>
        buttons = {
            {KXMyBagMainVC::kBoughtTag,
             [](auto screen) { return !!std::dynamic_pointer_cast<KXMyBoughtVC>(screen); }},
            {KXMyBagMainVC::kNoBuyTag,
             [](auto screen) { return !!std::dynamic_pointer_cast<KXMyCartVC>(screen); }},
            {KXMyBagMainVC::kNoteTag,
             [](auto screen) { return !!std::dynamic_pointer_cast<KXMyNoteVC>(screen); }},
            {KXMyBagMainVC::kFavoriteTag,
             [](auto screen) { return !!std::dynamic_pointer_cast<KXMyFavoriteVC>(screen); }},
        };
    for (const auto& [tag, opened] : buttons) {
        ASSERT_TRUE(driver->tap(driver->findByTag(tag))) << tag;
        driver->runPending();
        EXPECT_TRUE(opened(top())) << tag;
        // The bag has to be back on top before the next button can be tapped.
        navigation->popToViewController(bag, false);
    }
    // The login changes while the bag is already open, so the permission has to be decided at each
    // tap and not when the page is built.
    logInAs(kUserId, true);
    for (const auto& [tag, opened] : buttons) {
        ASSERT_TRUE(driver->tap(driver->findByTag(tag))) << tag;
        driver->runPending();
        EXPECT_EQ(top(), bag) << tag;
        // The tip has to be gone before the next round, or this search could find the previous
        // button's tip and pass wrongly.
        EXPECT_TRUE(driver->findByText("本功能仅限Lumesca用户使用")) << tag;
        driver->advance(1.1);  // the tip goes
    }
}

TEST_F(KXMyBagMainVCTest, TheHeaderNamesTheUserAndANewNameRetitlesThePage) {
    // The stored login is written before the bag opens, because the name and phone labels are
    // checked with no later refresh.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kUserId}, {"userName", "张三"}, {"userType", "3"}}));
    os::UserDefaults::standard()->setObject("account", "13800000000");
    const auto bag = openBag();
    EXPECT_EQ(bag->labName()->text(), "张三");
    ASSERT_TRUE(bag->labPhone());
    EXPECT_EQ(bag->labPhone()->text(), "手机号:13800000000");
    // White on the header picture, which reads under them.
    EXPECT_TRUE(test::labelReadsInWindow(*bag->labName(), *driver->window()));
    EXPECT_TRUE(test::labelReadsInWindow(*bag->labPhone(), *driver->window()));
    // The title joins the posted name to a suffix chosen by the stored userType: "3" gives "李四家长",
    // and "1" further down gives "王五老师".
    os::NotificationCenter::defaultCenter().post("UpdateUseName", {{"name", "李四"}});
    EXPECT_EQ(bag->title(), "李四家长");

    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kUserId}, {"userName", "王老师"}, {"userType", "1"}}));
    // A second bag is pushed over the first, which was built under the former login, so the
    // remaining checks read teacherBag only.
    const auto teacherBag = openBag();
    EXPECT_FALSE(teacherBag->labPhone()) << "teachers show no phone";
    os::NotificationCenter::defaultCenter().post("UpdateUseName", {{"name", "王五"}});
    EXPECT_EQ(teacherBag->title(), "王五老师");
}

}  // namespace
}  // namespace lumesca
