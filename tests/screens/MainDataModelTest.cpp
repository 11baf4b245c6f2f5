/*
 * Feeds hand-built JSON replies to the home screen's data model and checks the banner lists and
 * the news section it makes of them. Each parse replaces what the previous one left, except that a
 * null banner reply is refused and keeps the old banners. The news tests run under a patched
 * gateway address, because the icon addresses are built from it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/ServerEndpoints.h"
#include "screens/MainDataModel.h"
#include "support/ScopedConfig.h"

namespace lumesca {
namespace {

using nlohmann::json;

json advertisement(const std::string& id, const std::string& url) {
    return {{"id", id},
            {"action", "http://a.test/" + id},
            {"position", "1"},
            {"url", url},
            {"monitorParam", "1"},
            {"title", "t" + id},
            {"iscut_screen", "-1"}};
}

// The id is taken as JSON and not as a string, so that a test can send it as a number or as text.
json article(const json& id, const std::string& time) {
    return {{"topic_id", id}, {"topic_title", "标题"}, {"topic_img", "pics/a.png"}, {"time", time}};
}

TEST(MainDataModelTest, RollAdsReplaceBothListsInReplyOrder) {
    MainDataModel model;
    // Two objects in braces become a JSON array, because neither is a string that could serve as a
    // key.
    ASSERT_TRUE(model.parseRollAds(
        {{"result", "1"},
         {"data", {advertisement("7", "http://img/7.png"), advertisement("3", "http://img/3.png")}}}));
    ASSERT_EQ(model.arrAdsList().size(), 2u);
    EXPECT_EQ(model.arrImgList(), (std::vector<std::string>{"http://img/7.png", "http://img/3.png"}));
    EXPECT_EQ(model.arrAdsList()[0]->adsId, "7");
    EXPECT_EQ(model.arrAdsList()[1]->adsAction, "http://a.test/3");
    EXPECT_EQ(model.arrAdsList()[1]->iscut_screen, "-1");

    // An empty list empties both; it does not keep the previous banners.
    for (const json& reply : {json{{"data", json::array()}}, json{{"result", "1"}}}) {
        // Filled again on each pass, so that the empty lists below are the work of this reply and
        // not left over from the pass before.
        model.parseRollAds({{"data", {advertisement("1", "u")}}});
        EXPECT_TRUE(model.parseRollAds(reply)) << reply;
        EXPECT_TRUE(model.arrAdsList().empty()) << reply;
        EXPECT_TRUE(model.arrImgList().empty()) << reply;
    }
}

TEST(MainDataModelTest, NullRollAdsReplyChangesNothing) {
    MainDataModel model;
    model.parseRollAds({{"data", {advertisement("1", "u")}}});
    // Null is the failure case; a reply that merely lacks "data" succeeds and clears the lists, as
    // the test above shows.
    EXPECT_FALSE(model.parseRollAds(nullptr));
    EXPECT_EQ(model.arrImgList(), std::vector<std::string>{"u"});
}

class MainDataModelNewsTest : public ::testing::Test {
  protected:
    test::ScopedConfig config_{{{"servers", {{"terminalGateway", "gw.test:8080"}}}}};
    MainDataModel model;
};

TEST_F(MainDataModelNewsTest, TakesUpToTwoArticlesAsTheNewsSection) {
    // Three articles go in and the third is dropped. The first id is a number and comes out as the
    // text "501".
    ASSERT_TRUE(model.parseInfo({{"msglist",
                                  {article(501, "2016-05-04 21:07:09"), article("502", "2016-05-03"),
                                   article("503", "2016-05-02")}}}));
    const auto section = model.infoListManager();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->infoSectionTitle, "精彩资讯");
    EXPECT_EQ(section->infoSectionRightBtnName, "更多>");
    ASSERT_EQ(section->infoItems.size(), 2u);
    const InfoItem& first = section->infoItems[0];
    EXPECT_EQ(first.itemId, "501");
    EXPECT_EQ(first.itemTitle, "标题");
    EXPECT_EQ(first.iconName, "app_one.jpg");
    EXPECT_EQ(first.iconUrl, "http://gw.test:8080/pics/a.png");
    // The date part of a date and time; a bare date shows whole.
    EXPECT_EQ(first.itemDesc, "2016-05-04");
    EXPECT_EQ(section->infoItems[1].itemDesc, "2016-05-03");
}

TEST_F(MainDataModelNewsTest, ShortRepliesGiveAsManyItemsAsThereAre) {
    for (const auto& [reply, count] :
         std::vector<std::pair<json, std::size_t>>{{{{"msglist", {article("1", "2016-05-04")}}}, 1},
                                                   {{{"msglist", json::array()}}, 0},
                                                   {{{"result", "1"}}, 0}}) {
        // A reply without "msglist" still succeeds and leaves a section with no items, whereas a
        // model that has parsed nothing has a null section.
        ASSERT_TRUE(model.parseInfo(reply));
        ASSERT_NE(model.infoListManager(), nullptr) << reply;
        EXPECT_EQ(model.infoListManager()->infoItems.size(), count) << reply;
    }
}

TEST_F(MainDataModelNewsTest, ASecondReplyReplacesTheSectionAndLeavesTheOldOneAsItWas) {
    model.parseInfo({{"msglist", {article("1", "2016-05-04")}}});
    // Holding the old section keeps its address in use, so the comparison below can't be fooled by
    // a new section made in the same place.
    const auto kept = model.infoListManager();
    model.parseInfo({{"msglist", {article("2", "2016-05-05"), article("3", "2016-05-06")}}});
    EXPECT_NE(model.infoListManager(), kept);
    ASSERT_EQ(kept->infoItems.size(), 1u);
    EXPECT_EQ(kept->infoItems[0].itemId, "1");
    EXPECT_EQ(model.infoListManager()->infoItems.size(), 2u);
}

TEST(MainDataModelTest, StartsEmptyAndIsSharedByTheHomeTabs) {
    MainDataModel model;
    EXPECT_EQ(model.infoListManager(), nullptr);
    EXPECT_TRUE(model.arrHideGroup().is_array());
    EXPECT_TRUE(model.arrHideGroup().empty());
    EXPECT_EQ(&MainDataModel::sharedInstance(), &MainDataModel::sharedInstance());
}

}  // namespace
}  // namespace lumesca
