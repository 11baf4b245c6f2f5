/*
 * Walks two whole routes from the teacher's home tab: grid entry to city channel to shared detail
 * page, and news strip to article list to counted share. The fixture adds the stored values and
 * server answers the home tab needs, then puts the real tab at the root of a new navigation stack.
 * Each step reads the screen on top of the stack and acts on it, so a step depends on the one
 * before having arrived.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "CityFixture.h"
#include "account/LoginManager.h"
#include "campaigns/MainEventManager.h"
#include "city/LocalCityDetailView.h"
#include "city/LocalMainViewController.h"
#include "city/NewTopicInfoListViewController.h"
#include "city/NewsDetailViewController.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "frame/MainCollectionView.h"
#include "frame/MainViewController.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptContext.h"
#include "platform/ui/WebView.h"
#include "screens/InfoCollectionView.h"
#include "screens/MainCollectionManager.h"
#include "widgets/InfoCollectionSectionHeader.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

using nlohmann::json;

// The teacher's home tab, real, with the city channel's own screens behind it.
class CityEndToEndTest : public test::CityFixture {
  protected:
    // The base goes first because its login removes the stored school type, which is set to 2
    // here. The answers have to be registered before showTeacherTab, as the tab starts asking once
    // it is shown.
    void SetUp() override {
        CityFixture::SetUp();
        SqliteDataManager::resetSharedInstance();
        NewMsgManager::sharedInstance().endTimer();
        MainEventManager::resetForTesting();
        const auto defaults = os::UserDefaults::standard();
        defaults->setObject(KEY_REMOTEID, kUserId);
        defaults->setObject(KEY_SCHOOLTYPE, 2);
        defaults->setObject(KEY_LOGIN_ROLE, "1");
        LoginUserUtil::setIsVisitor(false);
        answer("getRollAds", {{"result", "1"}, {"data", json::array()}});
        answer("getMyApps", {{"result", "1"}, {"data", json::array()}});
        answer("articles",
               {{"result", "1"},
                {"msglist", json::array({{{"topic_id", "501"}, {"topic_title", "开学通知"}, {"topic_img", "a.png"}, {"time", "2026-09-01"}},
                                         {{"topic_id", "502"}, {"topic_title", "放假安排"}, {"topic_img", "b.png"}, {"time", "2026-07-01"}}})}});
        answer("statisticsData", {{"result", "1"}});
        answer("recordCount", {{"result", "1"}});
        answer("getCityRollAds", {{"result", "1"}, {"data", json::array()}});
        answer("getCityChannelHomeInfo", {{"result", "1"}, {"local_news", records(2, 700, "资讯")}});
    }
    // The screens go before the database manager is reset, so none of them is left holding on to
    // it. The base then resets the same pointers again, which does nothing on empty ones.
    void TearDown() override {
        MainEventManager::resetForTesting();
        driver.reset();
        navigation.reset();
        SqliteDataManager::resetSharedInstance();
        CityFixture::TearDown();
    }
    // Replaces the stack the base fixture made, and the driver with it, since a driver works on
    // the navigation it was built with. It returns once the news strip has section headers, which
    // the later taps rely on.
    std::shared_ptr<MainViewController> showTeacherTab() {
        auto tab = ui::ClassRegistry::shared().create<MainViewController>("MainViewController");
        navigation = ui::make<ui::NavigationController>(tab);
        driver = std::make_unique<test::UiDriver>(navigation);
        EXPECT_TRUE(waitUntil([&] { return tab->infoView() && !tab->infoView()->sectionHeaders().empty(); }));
        driver->advance(1);
        return tab;
    }
    // Finds the cell by its item's title, because a cell's position is not the item's index:
    // changeIndex_Count translates one into the other. Returns false when no cell carries the
    // title.
    bool tapGridEntry(MainViewController& tab, const std::string& title) {
        const auto& items = tab.collectionViewManager()->emotions;
        const auto& cells = tab.collectionView()->emotionCollectionView();
        const int count = static_cast<int>(items.size());
        for (int position = 0; position < cells->numberOfItems(0); ++position) {
            const int index = tab.collectionView()->changeIndex_Count(position, count);
            // The translated index can lie past the last item, so it is checked before it is used
            // on the list.
            if (index < count && items[static_cast<std::size_t>(index)]->itemTitle == title) {
                const bool tapped = cells->tapItem({0, position});
                driver->advance(1);
                return tapped;
            }
        }
        return false;
    }
};

TEST_F(CityEndToEndTest, FromTheHomeGridToASharedDetailPage) {
    const auto tab = showTeacherTab();
    ASSERT_TRUE(tapGridEntry(*tab, "杭州频道"));
    const auto channel = std::dynamic_pointer_cast<LocalMainViewController>(top());
    ASSERT_TRUE(channel);
    ASSERT_TRUE(waitUntil([&] { return channel->localNewsView() != nullptr; }));
    // SetUp serves two news records, 700 and 701. Tag offset 1 is the second, which is why the
    // param ends in 701 and the shared title is 资讯701.
    const auto card = channel->localNewsView()->viewWithTag(LocalMainViewController::kNewsTag + 1);
    ASSERT_TRUE(card);
    std::dynamic_pointer_cast<ui::TapGestureRecognizer>(card->gestureRecognizers().front())->simulateTap({1, 1});
    driver->advance(1);
    const auto detail = std::dynamic_pointer_cast<LocalCityDetailView>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(decryptedParam(detail->detailUrl), "1001,701");
    // Runs the clock through the screen's own delay before the page's script function is called.
    driver->advance(LocalCityDetailView::kConfigDelay);
    ASSERT_TRUE(detail->webView()->scriptContext()->call(LocalCityDetailView::kScriptFunction, {}));
    ASSERT_TRUE(driver->tap(driver->findByTag(LocalCityDetailView::kWeChatTag)));
    const auto& sent = sdk::WeChatApi::shared().sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message.title, "资讯701");
    EXPECT_EQ(std::get<sdk::WeChatWebPageObject>(sent[0].message.mediaObject).webpageUrl, detail->detailUrl);
    ASSERT_TRUE(weChatAnswers(0));
    // A successful send shows no alert.
    EXPECT_EQ(takeAlert(), "none");
}

TEST_F(CityEndToEndTest, FromTheNewsStripsMoreButtonToACountedArticleShare) {
    const auto tab = showTeacherTab();
    tab->infoView()->sectionHeaders()[0]->btnParam()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    driver->advance(1);
    const auto list = std::dynamic_pointer_cast<NewTopicInfoListViewController>(top());
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->articles().size() == 2; }));
    // Row 1 is the second article of SetUp, 502 with the title 放假安排. The wait above makes sure the
    // row exists before it is tapped.
    list->tableView()->tapRow({0, 1});
    driver->advance(1);
    const auto page = std::dynamic_pointer_cast<NewsDetailViewController>(top());
    ASSERT_TRUE(page);
    page->viewDetail()->finishLoad();
    ASSERT_TRUE(driver->tap(driver->findByTag(NewsDetailViewController::kWeChatTag)));
    // The message does not go out within the tap, so the test waits for it before letting WeChat
    // answer.
    ASSERT_TRUE(waitUntil([] { return !sdk::WeChatApi::shared().sentRequests().empty(); }));
    ASSERT_TRUE(weChatAnswers(0));
    // The count is sent only after WeChat's answer, which makes this wait the end of the route.
    ASSERT_TRUE(waitForCalls("recordCount", 1));
    const auto count = calls("recordCount").front();
    EXPECT_EQ(count.field("sharetype"), "wx");
    EXPECT_EQ(count.field("article_id"), "502");
    EXPECT_EQ(count.field("title"), "放假安排");
}

}  // namespace
}  // namespace lumesca
