#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StackFixture.h"
#include "api/ReplyStatus.h"

namespace lumesca::test {
namespace {

class StackCatalogueTest : public StackFixture {};

// The home grids open the partner apps by their built-in ids ("家长学堂" 2242, "妙笔作文" 3001, "同步课堂"
// 3181): each has a detail page to show, with its name and introduction.
TEST_F(StackCatalogueTest, ThePartnerAppsTheHomeGridsOpenHaveDetails) {
    struct Case {
        std::string id;
        std::string name;
    };
    const std::vector<Case> cases{{"2242", "家长学堂"}, {"3001", "妙笔作文"}, {"3181", "同步课堂"}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.id);
        Outcome outcome;
        client().getAppDetailWithAppID_successBlock_failedBlock(one.id, outcome.success(), outcome.failure());
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_TRUE(outcome.reply);
        ASSERT_TRUE(isReplySuccess(*outcome.reply)) << outcome.reply->dump();
        const auto& app = outcome.reply->at("data").at(0);
        EXPECT_EQ(app.value("name", ""), one.name);
        EXPECT_FALSE(app.value("introduction", "").empty());
    }
}

// The city channel's activities section is one large card and two small ones: the home reply fills all three,
// each with its picture, name and text, so no card stands empty.
TEST_F(StackCatalogueTest, TheCityChannelsHomeFillsEveryActivityCard) {
    Outcome outcome;
    client().getHomeInfoWithCityID_successedBlock_failedBolck("1", outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_TRUE(outcome.reply);
    const auto& activities = outcome.reply->at("local_activity");
    ASSERT_EQ(activities.size(), 3U) << outcome.reply->dump();
    for (const auto& activity : activities) {
        EXPECT_FALSE(activity.value("img", "").empty()) << activity.dump();
        EXPECT_FALSE(activity.value("name", "").empty()) << activity.dump();
        EXPECT_FALSE(activity.value("content", "").empty()) << activity.dump();
    }
}

}  // namespace
}  // namespace lumesca::test
