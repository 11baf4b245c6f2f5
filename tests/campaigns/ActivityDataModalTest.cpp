/*
 * Checks the campaign state that ActivityDataModal keeps in the user defaults: the status by day
 * and hour, the shake counters, the share reward and the fetch from the gateway. A test puts state
 * in through saveActivityDetail or straight into the defaults, then reads it back through the
 * singleton or by raw key. The clock decides both the status and whether a reply's type is kept,
 * so setNow has to come before the call it should affect. Fetches finish later on the main loop,
 * so those tests wait for a stored value or a log line to change.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CampaignFixture.h"
#include "campaigns/ActivityDataModal.h"
#include "platform/os/Device.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "support/LogCapture.h"

namespace lumesca::test {
namespace {

class ActivityDataModalTest : public CampaignFixture {
  protected:
    // Noon on the 10th lies within the days and hours of campaignReply, so a test that sets no
    // time of its own runs while the campaign is on.
    void SetUp() override {
        CampaignFixture::SetUp();
        logInAs("1001");
        setNow("2026-03-10 12:00:00");
    }

    static ActivityDataModal& modal() { return ActivityDataModal::sharedInstance(); }
    static std::shared_ptr<os::UserDefaults> defaults() { return os::UserDefaults::standard(); }
    // Returns the raw JSON value, so "1" and 1 stay different and a missing key is nullopt;
    // integer reads both forms as a number.
    static std::optional<nlohmann::json> stored(const std::string& key) { return defaults()->object(key); }
    static std::int64_t integer(const std::string& key) { return defaults()->integerForKey(key); }

    // A campaign from the 9th to the 12th of March 2026, shaking from 08:00 to 18:00.
    static nlohmann::json campaignReply() {
        // Some numbers are strings and others integers, so both forms are exercised. The four
        // chance counters add up to 1 + 0 + 1 + 1 = 3, below the lottery_number of 5.
        return {{"result", "1"},
                {"type", "1"},
                {"lottery_number", 5},
                {"lottery_bnnum", 1},
                {"lottery_sharenum", 0},
                {"lottery_bbnnum", "1"},
                {"lottery_num", 1},
                {"iscode", 1},
                {"lottery_sdate", "2026-03-09"},
                {"lottery_edate", "2026-03-12"},
                {"starttime", 8},
                {"endtime", "18"},
                {"isshare", 0},
                {"marquee", "今日大奖"}};
    }

    // The arguments follow the order in which YaoyiCi spends the chances, with the daily cap last.
    // chances returns the same order, so the two can be compared position by position.
    static void setChances(std::int64_t greeting, std::int64_t share, std::int64_t bonus, std::int64_t plain,
                           std::int64_t cap) {
        defaults()->setObject("lottery_bnnum", greeting);
        defaults()->setObject("lottery_sharenum", share);
        defaults()->setObject("lottery_bbnnum", bonus);
        defaults()->setObject("lottery_num", plain);
        defaults()->setObject("lottery_number", cap);
    }

    static std::vector<std::int64_t> chances() {
        return {integer("lottery_bnnum"), integer("lottery_sharenum"), integer("lottery_bbnnum"),
                integer("lottery_num"), integer("lottery_number")};
    }
};

// The reply is stored once and only the clock moves, so the status must be worked out afresh on
// each call.
TEST_F(ActivityDataModalTest, TheStatusFollowsTheCampaignDaysAndTheDailyHours) {
    modal().saveActivityDetail(campaignReply());
    struct Case {
        const char* now;
        std::int64_t status;
    };
    // Both ends of the daily hours count as running: 18:00:00 still is, one second later is not.
    // The last day lasts until midnight, so the evening of the 12th is over for today and the
    // campaign itself ends with the 13th.
    const std::vector<Case> cases{
        {"2026-03-08 23:59:59", ActivityDataModal::kNotBegun},
        {"2026-03-09 00:00:00", ActivityDataModal::kTodayNotBegun},
        {"2026-03-10 07:59:59", ActivityDataModal::kTodayNotBegun},
        {"2026-03-10 08:00:00", ActivityDataModal::kRunning},
        {"2026-03-10 18:00:00", ActivityDataModal::kRunning},
        {"2026-03-10 18:00:01", ActivityDataModal::kTodayOver},
        {"2026-03-12 23:59:59", ActivityDataModal::kTodayOver},
        {"2026-03-13 00:00:00", ActivityDataModal::kOver},
    };
    for (const auto& c : cases) {
        setNow(c.now);
        EXPECT_EQ(modal().isActivity(), c.status) << c.now;
    }
}

TEST_F(ActivityDataModalTest, WithoutARecordThereIsNoCampaign) {
    EXPECT_EQ(modal().isActivity(), ActivityDataModal::kNoCampaign);
    EXPECT_EQ(modal().getHongbaoNum(), 0);

    defaults()->setObject("hasLottery", "1");  // a record without its days counts as over
    EXPECT_EQ(modal().isActivity(), ActivityDataModal::kOver);
    // A number 0 must read as no campaign just as the string "0" does.
    defaults()->setObject("hasLottery", 0);
    EXPECT_EQ(modal().isActivity(), ActivityDataModal::kNoCampaign);
}

// Only the codes 1 to 5 have a text. The neighbours 0, 6 and -1 give nullopt rather than an empty
// string.
TEST_F(ActivityDataModalTest, EveryStatusHasItsText) {
    const std::vector<std::pair<std::int64_t, std::optional<std::string>>> texts{
        {0, std::nullopt},       {1, "活动已经结束"}, {2, "活动还未开始"}, {3, "今天活动还未开始"},
        {4, "今天活动已经结束"}, {5, "没有相关活动"}, {6, std::nullopt},   {-1, std::nullopt},
    };
    for (const auto& [status, text] : texts) {
        EXPECT_EQ(ActivityDataModal::getAcitvityStatuString(status), text) << status;
    }
}

TEST_F(ActivityDataModalTest, StoringAReplyKeepsItsValuesAndCapsTodaysShakes) {
    setNow("2026-03-10 09:00:00");
    modal().saveActivityDetail(campaignReply());

    EXPECT_EQ(stored("hasLottery"), "1");
    EXPECT_EQ(stored("lottery_number"), 3);    // 5 capped at the three chances
    EXPECT_EQ(stored("lottery_bbnnum"), "1");  // values keep the type the reply gave them
    EXPECT_EQ(stored("iscode"), 1);
    EXPECT_EQ(stored("endtime"), "18");
    EXPECT_EQ(stored("type"), "1");
    // The marquee text is stored under another key, wrapped in an object with a content field.
    EXPECT_EQ(stored("newhuodong"), (nlohmann::json{{"content", "今日大奖"}}));
    // dicActivity gives the reply back as it came, still with a lottery_number of 5, although the
    // stored cap was lowered to 3.
    EXPECT_EQ(modal().dicActivity(), campaignReply());
    EXPECT_EQ(modal().getHongbaoNum(), 3);
}

// A negative counter is stored as the string "0", whether it came as the number -2 or as the
// string "-1".
TEST_F(ActivityDataModalTest, StoringAReplyMendsWhatItLacks) {
    auto reply = campaignReply();
    reply["lottery_bnnum"] = -2;
    reply["lottery_num"] = "-1";
    reply.erase("iscode");
    // Put there beforehand so that its later absence proves a removal and not just that nothing
    // was written.
    defaults()->setObject("iscode", 1);

    // Null, empty and missing marquee texts must all give the default. "absent" is only a marker
    // that has the key erased, and it comes last because the passes share one reply.
    for (const nlohmann::json& marquee : {nlohmann::json(), nlohmann::json(""), nlohmann::json("absent")}) {
        SCOPED_TRACE(marquee.dump());
        if (marquee == "absent") {
            reply.erase("marquee");
        } else {
            reply["marquee"] = marquee;
        }
        modal().saveActivityDetail(reply);
        EXPECT_EQ(stored("lottery_bnnum"), "0");
        EXPECT_EQ(stored("lottery_num"), "0");
        EXPECT_EQ(stored("iscode"), std::nullopt);  // a value missing from the reply removes its key
        EXPECT_EQ(stored("newhuodong"), (nlohmann::json{{"content", ActivityDataModal::kDefaultMarquee}}));
    }
}

// The type is judged against the status at the time of storing: before the first day, after the
// last day or when null it becomes "0". A kept type keeps its JSON type, so 2 stays a number.
TEST_F(ActivityDataModalTest, TheTypeIsKeptOnlyOnACampaignDay) {
    struct Case {
        const char* now;
        nlohmann::json type;
        nlohmann::json kept;
    };
    const std::vector<Case> cases{
        {"2026-03-10 12:00:00", "1", "1"}, {"2026-03-10 20:00:00", 2, 2},  // after hours is a campaign day
        {"2026-03-08 12:00:00", "1", "0"}, {"2026-03-13 12:00:00", "1", "0"},
        {"2026-03-10 12:00:00", "0", "0"}, {"2026-03-10 12:00:00", nullptr, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " " + c.type.dump());
        setNow(c.now);
        auto reply = campaignReply();
        reply["type"] = c.type;
        modal().saveActivityDetail(reply);
        EXPECT_EQ(stored("type"), c.kept);
    }
}

TEST_F(ActivityDataModalTest, EachShakeSpendsOneChanceInOrder) {
    setChances(1, 1, 0, 2, 3);
    EXPECT_EQ(modal().getHongbaoNum(), 3);
    // Four chances stand against a cap of 3. Each shake takes one from the first counter that is
    // not zero and one from the cap, so after three shakes the cap is 0 and one plain chance is
    // left over, yet nothing can be shaken today.
    const std::vector<std::vector<std::int64_t>> after{{0, 1, 0, 2, 2}, {0, 0, 0, 2, 1}, {0, 0, 0, 1, 0}};
    for (const auto& expected : after) {
        modal().YaoyiCi();
        EXPECT_EQ(chances(), expected);
        EXPECT_EQ(modal().getHongbaoNum(), expected.back());
    }

    setChances(0, 0, 1, 1, 10);  // a cap above the chances stays
    EXPECT_EQ(modal().getHongbaoNum(), 2);
    modal().YaoyiCi();
    // Here the two chances are the limit and not the cap of 10, so today's figure falls from 2 to
    // 1 while the cap is left alone.
    EXPECT_EQ(chances(), (std::vector<std::int64_t>{0, 0, 0, 1, 10}));
    EXPECT_EQ(modal().getHongbaoNum(), 1);

    setChances(0, 0, 0, 0, 0);  // a draw granted with nothing left
    modal().YaoyiCi();
    // The counters stop at zero and do not go negative.
    EXPECT_EQ(chances(), (std::vector<std::int64_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(modal().getToastString().string(), "累计可摇0次，今天可摇0次");
}

// The counters are added with saturation, and today's figure is the smaller of that total and the
// cap.
TEST_F(ActivityDataModalTest, CountersAtTheEndsOfTheirRangeLeaveTheCapInCharge) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    const struct {
        // In the first row kMost + 1 stays at kMost, so the cap of 3 decides. In the third, kLeast
        // - 1 stays at kLeast, which is below the cap of 2. In the last, kMost + kLeast is -1 and
        // adding 2 gives 1, below the cap of 4.
        std::vector<std::int64_t> chances;  // greeting, share, bonus, plain, cap
        std::int64_t shakesToday;
        std::string total;
    } cases[] = {
        {{kMost, 1, 0, 0, 3}, 3, std::to_string(kMost)},
        {{kMost, kMost, kMost, kMost, 5}, 5, std::to_string(kMost)},
        {{kLeast, -1, 0, 0, 2}, kLeast, std::to_string(kLeast)},
        {{kMost, kLeast, 2, 0, 4}, 1, "1"},
    };
    for (const auto& c : cases) {
        setChances(c.chances[0], c.chances[1], c.chances[2], c.chances[3], c.chances[4]);
        EXPECT_EQ(modal().getHongbaoNum(), c.shakesToday) << c.total;
        EXPECT_EQ(modal().getToastString().string(),
                  "累计可摇" + c.total + "次，今天可摇" + std::to_string(c.shakesToday) + "次");
    }

    // With a greeting and a bonus chance on top of kMost a plain sum would wrap to a negative
    // number and drag the cap down with it. The shake then spends the greeting chance and lowers
    // the cap from 5 to 4.
    auto reply = campaignReply();
    reply["lottery_num"] = kMost;
    modal().saveActivityDetail(reply);
    EXPECT_EQ(stored("lottery_number"), 5) << "the reply's cap, not a wrapped sum";
    modal().YaoyiCi();
    EXPECT_EQ(chances(), (std::vector<std::int64_t>{0, 0, 1, kMost, 4}));
}

TEST_F(ActivityDataModalTest, TheCountersTipHighlightsBothFigures) {
    struct Case {
        std::vector<std::int64_t> chances;  // greeting, share, bonus, plain, cap
        std::string text;
        std::vector<std::size_t> highlighted;  // UTF-16 positions
    };
    // The four characters before the first figure put it at position 4. A one-digit total puts the
    // second figure at 11; a total of 12 takes positions 4 and 5 and moves the second to 12 and
    // 13.
    const std::vector<Case> cases{
        {{1, 1, 1, 2, 2}, "累计可摇5次，今天可摇2次", {4, 11}},
        {{4, 4, 4, 0, 12}, "累计可摇12次，今天可摇12次", {4, 5, 12, 13}},
    };
    for (const auto& c : cases) {
        setChances(c.chances[0], c.chances[1], c.chances[2], c.chances[3], c.chances[4]);
        const auto toast = modal().getToastString();
        EXPECT_EQ(toast.string(), c.text);
        // Every position is checked both ways, so a highlight that spills onto the neighbouring
        // text fails as well as one that is missing.
        for (std::size_t index = 0; index < toast.length(); ++index) {
            const bool expected =
                std::find(c.highlighted.begin(), c.highlighted.end(), index) != c.highlighted.end();
            const auto attributes = toast.attributesAt(index);
            EXPECT_EQ(attributes.foregroundColor == ui::Color::red(), expected) << c.text << " @" << index;
            EXPECT_EQ(attributes.font == ui::Font::italicSystem(22), expected) << c.text << " @" << index;
        }
    }
}

TEST_F(ActivityDataModalTest, TheShareRewardIsGrantedOnceAndRefreshesTheCampaign) {
    setNow("2026-03-10 09:00:00");
    // The refreshed reply differs from the stored one in its share count, so the moment it lands
    // can be seen.
    auto refreshed = campaignReply();
    refreshed["lottery_sharenum"] = 2;
    refreshed["isshare"] = 1;
    answerOnGateway("getActivityTimeNew", refreshed);
    modal().saveActivityDetail(campaignReply());

    EXPECT_TRUE(modal().setShared());
    // These are read before the main loop runs again, so they show what setShared wrote itself, as
    // strings. The fetched number 2 replaces the "1" later.
    EXPECT_EQ(stored("isshare"), "1");
    EXPECT_EQ(stored("lottery_sharenum"), "1");
    ASSERT_TRUE(waitUntil([] { return os::UserDefaults::standard()->object("lottery_sharenum") == 2; }));
    const auto call = servers.gateway.lastCall("getActivityTimeNew");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->field("deviceid"), os::Device::current().vendorIdentifier());

    // The refreshed reply has isshare at 1, so a second share is refused. The pending work is run
    // before counting, to give an unwanted second fetch the chance to show up.
    EXPECT_FALSE(modal().setShared());
    runPending();
    EXPECT_EQ(gatewayCalls("getActivityTimeNew"), 1u);
}

TEST_F(ActivityDataModalTest, AFailedRefreshAfterAShareKeepsTheReward) {
    modal().saveActivityDetail(campaignReply());
    // One reply is well formed but refused, the other is an HTTP error; both must leave the reward
    // alone.
    for (const auto& reply :
         {ServerReply::encrypted({{"result", "0"}, {"ret", "1"}}), ServerReply::httpError(502)}) {
        // Without this the second pass would be refused as already shared. The share count stays
        // at "1" because the reward sets it and does not add to it.
        defaults()->setObject("isshare", 0);
        replyOnGateway("getActivityTimeNew", reply);
        // Capturing must start before the share. The defaults do not change when the refresh
        // fails, so the log line is the sign that it has finished.
        const LogCapture log;
        ASSERT_TRUE(modal().setShared());
        ASSERT_TRUE(waitUntil([&] { return log.contains("campaign fetch"); })) << log.text();
        EXPECT_EQ(stored("isshare"), "1");
        EXPECT_EQ(stored("lottery_sharenum"), "1");
        // A failed refresh after a share does not mark the campaign absent, unlike a failed
        // GetHuodong.
        EXPECT_EQ(stored("hasLottery"), "1");
    }
}

TEST_F(ActivityDataModalTest, FetchingStoresTheCampaignOrMarksItAbsent) {
    answerOnGateway("getActivityTimeNew", campaignReply());
    modal().GetHuodong();
    ASSERT_TRUE(waitUntil([] { return os::UserDefaults::standard()->object("hasLottery") == "1"; }));
    EXPECT_TRUE(modal().isBainianHuodong());

    for (const auto& reply : {ServerReply::encrypted({{"result", 0}}), ServerReply::httpError(500)}) {
        // Back to "1" so that the wait below sees this pass write "0" and not a value left by the
        // one before.
        defaults()->setObject("hasLottery", "1");
        replyOnGateway("getActivityTimeNew", reply);
        modal().GetHuodong();
        ASSERT_TRUE(waitUntil([] { return os::UserDefaults::standard()->object("hasLottery") == "0"; }));
        EXPECT_EQ(stored("type"), "0");
        EXPECT_FALSE(modal().isBainianHuodong());
        EXPECT_EQ(modal().isActivity(), ActivityDataModal::kNoCampaign);
    }
}

}  // namespace
}  // namespace lumesca::test
