/*
 * Opens the shop's main screen against canned server replies and checks what it shows and where
 * its taps lead. SetUp installs the ad and recommendation answers before any screen exists; a test
 * that needs other replies replaces them before it calls openMain, which pushes the screen and so
 * starts its requests. The two replies land later and separately, so tests that read loaded data
 * first wait for it. Where a tap led is read from the top of the navigation stack, and a test that
 * goes on tapping pops back to the main screen first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CourseShopFixture.h"
#include "courseshop/KXNewMainViewController.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/KXWebViewController.h"
#include "courseshop/SingleCoachCollectionViewCell.h"
#include "courseshop/ZXMainCollectionCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SpokenName.h"
#include "widgets/CycleScrollView.h"

namespace lumesca {
namespace {

// Ids start at 501, so a name and its id can be matched: 推荐2 has id 502. The four authors and the
// "extra" key are there to be cut down by the screen.
nlohmann::json mainTestRecommendations(int count) {
    auto list = nlohmann::json::array();
    for (int index = 1; index <= count; ++index) {
        list.push_back({{"res_id", 500 + index},
                        {"res_name", "推荐" + std::to_string(index)},
                        {"res_author", "甲,乙,丙,丁"},
                        {"res_pic", "http://i/" + std::to_string(index) + ".jpg"},
                        {"parentId", 0},
                        {"extra", "dropped"}});
    }
    return list;
}

class KXNewMainViewControllerTest : public test::CourseShopFixture {
  protected:
    void SetUp() override {
        CourseShopFixture::SetUp();
        // Position 16 marks the big carousel ads and 17 the small ones. The kinds alternate, so a
        // right split gives ads 1 and 3 as big, in that order, and ad 2 alone as small.
        answer("getRollAds",
               {{"result", "1"},
                {"data",
                 {{{"position", "16"}, {"id", "1"}, {"url", "http://ads/1.jpg"}, {"title", "大1"}},
                  {{"position", "17"}, {"id", "2"}, {"url", "http://ads/2.jpg"}, {"title", "小2"}},
                  {{"position", "16"}, {"id", "3"}, {"url", "http://ads/3.jpg"}, {"title", "大3"}}}}});
        // Five are sent, one more than the section shows, so that the cut to four can be seen.
        answer("getComboPager", {{"result", "1"}, {"recommendations", mainTestRecommendations(5)}});
    }
    std::shared_ptr<KXNewMainViewController> openMain() {
        // The home grids and the app centre make it by its class name.
        auto screen = ui::ClassRegistry::shared().create<KXNewMainViewController>("KXNewMainViewController");
        // EXPECT and not ASSERT: the fatal gtest macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(screen);
        push(screen);
        return screen;
    }
};

TEST_F(KXNewMainViewControllerTest, LoadsAdsGridAndTheFirstFourRecommendations) {
    const auto main = openMain();
    EXPECT_EQ(main->title(), "Kestrelmoor");
    // The ads and the recommendations come from two requests, so both are waited for; infoView is
    // null until the recommendations have landed.
    ASSERT_TRUE(waitUntil([&] { return main->arrBigAds().size() == 2 && main->infoView() != nullptr; }));
    EXPECT_EQ(calls("getRollAds").front().field("radsType"), "16,17");
    const auto pager = calls("getComboPager").front();
    EXPECT_EQ(pager.field("type"), "1");
    EXPECT_EQ(pager.field("zhyjyear"), "");
    EXPECT_EQ(main->cycleView()->imageUrls(),
              (std::vector<std::string>{"http://ads/1.jpg", "http://ads/3.jpg"}));
    // A tap on the carousel opens nothing here: its pictures are not controls to a screen reader.
    for (const auto& picture : main->cycleView()->imageViews()) {
        ASSERT_TRUE(picture);
        EXPECT_FALSE(ui::isAccessibilityElement(*picture));
    }
    // The size is asserted before the index below: reading element 0 of an empty list would be
    // undefined.
    ASSERT_EQ(main->arrSmallAds().size(), 1U);
    EXPECT_EQ(main->arrSmallAds()[0]->adsId, "2");

    std::vector<std::string> titles;
    for (int item = 0; item < main->collectionView()->numberOfItems(0); ++item) {
        const auto cell =
            std::dynamic_pointer_cast<ZXMainCollectionCell>(main->collectionView()->cellForItem({0, item}));
        ASSERT_TRUE(cell) << item;
        titles.push_back(cell->titleLabel()->text());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"单科辅导", "最后一讲", "解密母题", "热门套装", "免费试看",
                                                "免费下载"}));

    const auto& section = main->infoView();
    EXPECT_EQ(section->labTitle()->text(), "热门推荐");
    EXPECT_TRUE(section->btnParam()->isHidden());
    ASSERT_EQ(section->arrItems().size(), 4U);
    // Index 3 is the last of the four kept; the fifth, 推荐5, is left out.
    EXPECT_EQ(section->arrItems()[3]["res_name"], "推荐4");
    EXPECT_FALSE(section->arrItems()[0].contains("extra"));
    const auto cell =
        std::dynamic_pointer_cast<SingleCoachCollectionViewCell>(section->collection()->cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    // Four authors were sent: the first three are shown and 等 stands for the rest.
    EXPECT_EQ(cell->authorLabel()->text(), "主讲人:甲,乙,丙等");
}

TEST_F(KXNewMainViewControllerTest, GridEntriesOpenTheirScreensByName) {
    const auto main = openMain();
    // Items count from 0 in the order of the titles checked above, so item 4 is 免费试看 and item 1,
    // tapped further down, is 最后一讲.
    ASSERT_TRUE(main->collectionView()->tapItem({0, 4}));
    const auto trial = std::dynamic_pointer_cast<KXTableViewController>(top());
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->tableStyle(), KXTableViewController::kFreeTrialStyle);
    EXPECT_EQ(trial->title(), "免费试看");
    navigation->popViewController(false);
    ASSERT_TRUE(main->collectionView()->tapItem({0, 1}));
    EXPECT_EQ(top()->title(), "LastTopicViewController");
}

TEST_F(KXNewMainViewControllerTest, RecommendationsAndSmallAdsOpenTheCoursePage) {
    const auto main = openMain();
    // The first tap needs the recommendations and the second the small ads, so both replies must
    // be in.
    ASSERT_TRUE(waitUntil([&] { return main->infoView() != nullptr && !main->arrSmallAds().empty(); }));
    // Item 1 is the second recommendation. Its parentId is 0, so the address carries its own id,
    // 500 + 2 = 502.
    ASSERT_TRUE(main->infoView()->collection()->tapItem({0, 1}));
    auto page = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "推荐2");
    EXPECT_EQ(page->url(), KXWebViewController::pageAddress("502", 0));
    navigation->popViewController(false);

    const auto outside = ui::make<ui::View>();
    // A small ad's index is its view's tag less 1000. Only one small ad is loaded, so 1005 means
    // index 5, past the end, and must open nothing; 1000 below is index 0, the ad titled 小2.
    outside->setTag(1005);
    main->smallAdsTap(*outside);
    EXPECT_EQ(top(), main);
    const auto ad = ui::make<ui::View>();
    ad->setTag(1000);
    main->smallAdsTap(*ad);
    page = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "小2");
}

TEST_F(KXNewMainViewControllerTest, TheCarouselShowsNoPageDotForOneBigAdNorForSeveral) {
    // One ad and two go through the same steps: the page control counts the ads right both times,
    // yet stays hidden.
    for (const int bigAds : {1, 2}) {
        SCOPED_TRACE(testing::Message() << bigAds << " big ads");
        auto ads = nlohmann::json::array();
        for (int ad = 1; ad <= bigAds; ++ad) {
            ads.push_back({{"position", "16"},
                           {"id", std::to_string(ad)},
                           {"url", "http://ads/" + std::to_string(ad) + ".jpg"},
                           {"title", "大" + std::to_string(ad)}});
        }
        // Replaces the answer from SetUp, and must come before openMain, which sends the request.
        answer("getRollAds", {{"result", "1"}, {"data", ads}});
        const auto main = openMain();
        ASSERT_TRUE(waitUntil([&] { return main->arrBigAds().size() == static_cast<std::size_t>(bigAds); }));
        EXPECT_EQ(main->cycleView()->scrollPage()->numberOfPages(), bigAds);
        EXPECT_TRUE(main->cycleView()->scrollPage()->isHidden());
        navigation->popViewController(false);
    }
}

TEST_F(KXNewMainViewControllerTest, ARefusedRecommendationShowsItsTextAndNoSection) {
    // Both desc and msg are sent with different texts, to show that desc is the one displayed.
    answer("getComboPager", {{"result", "0"}, {"desc", "暂无推荐"}, {"msg", "不是这个"}});
    answer("getRollAds", {{"result", "0"}});
    const auto main = openMain();
    // The text on screen proves that the refusal has been handled; without this wait a null
    // infoView could just mean that no reply had come yet.
    ASSERT_TRUE(waitForText("暂无推荐"));
    EXPECT_EQ(main->infoView(), nullptr);
    EXPECT_TRUE(main->cycleView()->imageUrls().empty());
}

}  // namespace
}  // namespace lumesca
