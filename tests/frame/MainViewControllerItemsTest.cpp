/*
 * Checks the data behind the home tabs without showing a tab: which grid entries an account gets,
 * when the home-school dot changes and which addresses the app server's pages have. The grid and
 * address tests share a fixture that sets the gateway to gw.test:8080, so expected links can be
 * written out in full. The dot cases need no configuration and run as a table of messages and
 * results.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/RollAdsDataDTO.h"
#include "frame/MainViewControllerItems.h"
#include "screens/MainViewControllerLinks.h"
#include "support/ScopedConfig.h"

namespace lumesca {
namespace {

using nlohmann::json;
using Items = MainViewControllerItems;

class MainViewControllerItemsTest : public ::testing::Test {
  protected:
    // Gives one value per entry in grid order, so a whole column compares with one list.
    // "<absent>" keeps a missing key apart from an empty text.
    static std::vector<std::string> column(const json& items, const char* key) {
        std::vector<std::string> values;
        for (const auto& item : items) {
            values.push_back(item.contains(key) ? item[key].get<std::string>() : "<absent>");
        }
        return values;
    }

    // The test framework builds a new fixture object for each test, so the patched address lasts
    // for exactly one test.
    test::ScopedConfig config_{{{"servers", {{"terminalGateway", "gw.test:8080"}}}}};
};

TEST_F(MainViewControllerItemsTest, OrdinaryTeacherGridAndTheCourseShopFromSchoolTypeFifteen) {
    const std::vector<std::string> ordinary{
        "发作业",   "发通知",   "发评语",   "家校互动", "办公短信", Items::kFeaturedAppTitle,
        "同步课堂", "杭州频道", "领奖中心", "课程表"};
    std::vector<std::string> withShop = ordinary;
    // Position 5 lies between "办公短信" and the featured app; the other entries keep their order and
    // the grid grows from ten to eleven.
    withShop.insert(withShop.begin() + 5, "Kestrelmoor");
    // 14 and 15 sit on either side of the limit, and 21 shows that the shop stays for higher types
    // too.
    for (const auto& [schoolType, titles] : std::vector<std::pair<std::int64_t, std::vector<std::string>>>{
             {0, ordinary}, {14, ordinary}, {15, withShop}, {21, withShop}}) {
        // The city goes into a title: "杭州" yields "杭州频道".
        const json items = Items::itemsFor({false, schoolType, "杭州", "5001"});
        EXPECT_EQ(column(items, Items::kTitle), titles) << schoolType;
    }

    // Type 15 is used because it has all eleven entries; the lists below run parallel to the
    // titles above.
    const json items = Items::itemsFor({false, 15, "杭州", "5001"});
    EXPECT_EQ(column(items, Items::kSubclass),
              (std::vector<std::string>{
                  "HomeworkViewController", "SendNotificationViewController", "SendCommentViewController",
                  "HomeAndeSchoolViewController", "SendOfficeMessageViewController",
                  "KXNewMainViewController", "APPDetailViewController", "APPDetailViewController",
                  "LocalMainViewController", "CustomWebViewViewController", "CustomWebViewViewController"}));
    EXPECT_EQ(column(items, Items::kIcon),
              (std::vector<std::string>{"home_fzy", "home_ftz", "home_fpy", "home_jxhd", "home_bgdx",
                                        "home_kxzx", Items::kFeaturedAppIcon, "home_tbkt", "dishipindao",
                                        "lingjiangzhongxin", "home_kcb"}));
    // Only the two web entries carry a page; the home-school entry has no "PARAM" at all.
    EXPECT_EQ(column(items, Items::kParam),
              (std::vector<std::string>{
                  "", "", "", "<absent>", "", "", "", "", "",
                  "http://gw.test:8080/Tarnwell/resource/prizeCenter/index",
                  "http://gw.test:8080/Tarnwell/ucenter/appsyllabus/appKcb?userId=5001&userType=1"}));
}

TEST_F(MainViewControllerItemsTest, VisitorsAndSelfRegisteredUsersGetFourEntriesWhateverTheSchoolType) {
    // An ordinary teacher has no shop at 0 and has it at 15, so equal grids for both show that the
    // visitor flag decides first.
    for (const std::int64_t schoolType : {0, 15}) {
        const json items = Items::itemsFor({true, schoolType, "杭州", "5001"});
        EXPECT_EQ(
            column(items, Items::kTitle),
            (std::vector<std::string>{"Kestrelmoor", Items::kFeaturedAppTitle, "同步课堂", "领奖中心"}));
        EXPECT_EQ(column(items, Items::kSubclass),
                  (std::vector<std::string>{"KXNewMainViewController", "APPDetailViewController",
                                            "APPDetailViewController", "CustomWebViewViewController"}));
    }
}

// The result has three states: true shows the dot, false hides it, and no value means the message
// says nothing about it.
TEST(MainViewControllerNewMsgTest, TheDotShowsWhileAnyClassCountsUnseenHomeSchoolItems) {
    // A null count leaves the "num" key out altogether, which is how the case without a count is
    // built.
    const auto counter = [](const json& type, const json& num, const char* classId = "31") {
        json entry{{"id", "130"}, {"classid", classId}, {"type", type}};
        if (!num.is_null()) {
            entry["num"] = num;
        }
        return entry;
    };
    // Type and count are given both as text and as numbers, because both forms must be understood.
    const std::vector<std::pair<json, std::optional<bool>>> cases{
        {{{"list", {counter("1", "3")}}}, true},
        {{{"list", {counter(1, 2)}}}, true},
        {{{"list", {counter("1", "0")}}}, false},
        {{{"list", {counter("1", 0)}}}, false},
        // Other kinds leave the dot as it is, and so does a counter without a count.
        {{{"list", {counter("2", "5"), counter("3", "1")}}}, std::nullopt},
        {{{"list", {counter("1", nullptr)}}}, std::nullopt},
        // A class's last counter is what it has now; another class with unseen items keeps the dot.
        {{{"list", {counter("1", "4"), counter("2", "0"), counter("1", "0")}}}, false},
        {{{"list", {counter("1", "4", "31"), counter("1", "0", "32")}}}, true},
        {{{"list", {counter("1", "0", "31"), counter("1", "2", "32"), counter("1", "0", "33")}}}, true},
        {{{"list", json::array()}}, std::nullopt},
        {{{"list", "1"}}, std::nullopt},
        {json::object(), std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& [userInfo, dot] : cases) {
        // The map carries each class's state from one call to the next, so every case starts with
        // an empty one. For counts 4 then 0 in class 31, the entry turns true, then false, and the
        // dot is hidden; with 4 in class 31 and 0 in class 32, class 31 stays true and the dot
        // shows.
        std::map<std::string, bool> unseenByClass;
        EXPECT_EQ(Items::homeSchoolDot(userInfo, unseenByClass), dot) << userInfo;
    }
}

TEST_F(MainViewControllerItemsTest, PagesOfTheAppServer) {
    // Only the user and class are passed in; the user type 3 is a fixed part of this address,
    // while the promotion page takes it as an argument.
    EXPECT_EQ(
        MainViewControllerLinks::classTimetable("5001", "31"),
        "http://gw.test:8080/Tarnwell/ucenter/appsyllabus/appKcbByClass?userId=5001&userType=3&&classId=31");
    EXPECT_EQ(MainViewControllerLinks::promotionPage("5001", "3"),
              "http://gw.test:8080/Tarnwell/api/terminalOpt/toZTC?userId=5001&userType=3");

    const auto offer = MainViewControllerLinks::secondParentAd();
    // The offer may be empty, so the test stops here before its fields are read.
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->adsAction, "http://gw.test:8080/Tarnwell/ucenter/appsyllabus/secondFamilyList");
    EXPECT_EQ(offer->monitorParam, "1");
    EXPECT_EQ(offer->ads_icon, "http://gw.test:8080/Tarnwell_share/manage/push/ad/ads_icon.jpg");
    EXPECT_EQ(offer->adsTitle, "第二个家长开通有礼");
    EXPECT_EQ(offer->iscut_screen, "1");
    EXPECT_EQ(offer->adsId, "1700");
    EXPECT_EQ(offer->adsPosition, "5");
    EXPECT_EQ(offer->adsUrl, "http://gw.test:8080/Tarnwell_share/manage/push/ad/20170413/1492093026595.jpg");
}

}  // namespace
}  // namespace lumesca
