/*
 * Checks how the city news and activity lists page through server replies, restart, and cope with
 * failures, overlaps and late answers. Each test installs a handler for a server command, opens a
 * list and then calls requestData(false) for the next page, or restarts with requestData(true) or
 * the pull-down header. Replies arrive asynchronously, so a test waits for rows or calls before
 * checking them, and settles before claiming that nothing more happened. The recorded calls show
 * which pages were asked for, while the list's rows show what was kept.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CityFixture.h"
#include "city/LocalActivityListViewController.h"
#include "city/LocalCityDetailView.h"
#include "city/LocalNewsListViewController.h"
#include "city/RunningActivityCard.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Gestures.h"
#include "support/KeyedServerRows.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

using nlohmann::json;

// A page of `size` news records numbered after the page asked for: page p holds ids p*100+1 on.
json cityNewsPage(const test::ServerCall& call, int size) {
    // A call without a page field counts as page 0 and gets ids from 1; page 2 gets ids from 201,
    // so an id tells which page it came from.
    const int page = std::stoi(call.field("page").value_or("0"));
    return test::CityFixture::good("data", test::CityFixture::records(size, page * 100 + 1, "资讯"));
}

class LocalListsTest : public test::CityFixture {
  protected:
    std::shared_ptr<LocalNewsListViewController> openNews() {
        auto list = ui::make<LocalNewsListViewController>();
        push(list);
        return list;
    }
    std::shared_ptr<LocalActivityListViewController> openActivities() {
        auto list = ui::make<LocalActivityListViewController>();
        push(list);
        return list;
    }
    // dump() gives the JSON text of the id, so the number 201 becomes "201"; an id held as a
    // string would keep its quotes and not match.
    static std::vector<std::string> ids(const json& records) {
        std::vector<std::string> found;
        for (const auto& record : records) {
            found.push_back(record["id"].dump());
        }
        return found;
    }
};

TEST_F(LocalListsTest, AShortFirstPageEndsTheListWithoutAnotherRequest) {
    // Seven records are fewer than the page size of 10, which is enough for the list to know that
    // it has ended.
    answerWith("getLocalNews", [](const test::ServerCall& call) { return cityNewsPage(call, 7); });
    const auto list = openNews();
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 7; }));
    EXPECT_EQ(list->page_conut(), 7);
    EXPECT_EQ(list->title(), "本地资讯");
    const auto first = calls("getLocalNews").front();
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("page_size"), "10");
    EXPECT_EQ(first.field("corvath_cityid"), kCityId);

    // This load-more is settled on the client: it shows the hint and sends nothing, as the call
    // count below confirms.
    list->requestData(false);
    EXPECT_TRUE(driver->findByText("没有更多资讯了"));
    driver->advance(2.5);
    EXPECT_FALSE(driver->findByText("没有更多资讯了"));
    // Gives a stray request time to reach the server, since counting straight away could miss it.
    settle();
    EXPECT_EQ(calls("getLocalNews").size(), 1u);
    EXPECT_EQ(list->tableView()->numberOfRows(0), 7);
}

TEST_F(LocalListsTest, AFullPageLetsTheNextOneComeAndAnEmptyOneEndsTheList) {
    answerWith("getLocalNews", [](const test::ServerCall& call) {
        // A page of exactly 10 leaves the end unknown, so page 2 has to be asked for. Its empty
        // reply marks the end, and the third load-more makes no call, leaving pages 1 and 2 on
        // record.
        return cityNewsPage(call, call.field("page") == "1" ? 10 : 0);
    });
    const auto list = openNews();
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 10; }));
    list->requestData(false);
    ASSERT_TRUE(waitForCalls("getLocalNews", 2));
    settle();
    EXPECT_EQ(list->rows().size(), 10u);
    list->requestData(false);
    EXPECT_TRUE(driver->findByText("没有更多资讯了"));
    settle();
    EXPECT_EQ(fieldOfCalls("getLocalNews", "page"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(LocalListsTest, AFailedOrRefusedLoadMoreAsksForTheSamePageAgain) {
    answerWith("getLocalNews", [](const test::ServerCall& call) { return cityNewsPage(call, 10); });
    const auto list = openNews();
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 10; }));

    // Two kinds of failure follow each other: an HTTP error here, then a well-formed reply whose
    // result is "0". Neither may move the page number on, so page 2 is asked for three times
    // before its rows land.
    servers.gateway.onCommand("getLocalNews", [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("请求失败") != nullptr; }));
    answer("getLocalNews", {{"result", "0"}, {"msg", "忙"}});
    list->requestData(false);
    ASSERT_TRUE(waitForCalls("getLocalNews", 3));
    // waitForCalls only shows that the server was asked; settling lets the refusal reach the list
    // before its state is read.
    settle();
    EXPECT_EQ(list->rows().size(), 10u);
    EXPECT_EQ(list->nPage(), 1) << "a page that did not land is not counted";
    EXPECT_EQ(list->page_conut(), 10);
    answerWith("getLocalNews", [](const test::ServerCall& call) { return cityNewsPage(call, 10); });
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 20; }));
    EXPECT_EQ(list->nPage(), 2);
    EXPECT_EQ(fieldOfCalls("getLocalNews", "page"), (std::vector<std::string>{"1", "2", "2", "2"}));
    // Index 10 is the first row after the ten of page 1, and page 2 starts at 2 * 100 + 1 = 201.
    EXPECT_EQ(ids(list->succeedResultArr())[10], "201");
}

// A news item that arrived on top while the list was paged moves every item down one: the next page's
// first item is already shown and is not listed twice.
TEST_F(LocalListsTest, AnItemArrivingOnTopIsNotListedTwiceByTheNextPage) {
    // The handler and the test share these rows, so an item put on top later shows up in the next
    // page served.
    const auto server = std::make_shared<test::KeyedServerRows>([](const std::string&) {
        std::vector<std::string> ids;
        for (int id = 1; id <= 25; ++id) {
            ids.push_back(std::to_string(id));
        }
        return ids;
    });
    servers.gateway.onCommand("getLocalNews", [server](const test::ServerCall& call) {
        // Pages count from 1 and offsets from 0: page 1 starts at row 0, page 2 at row 10.
        const auto start = static_cast<std::size_t>(std::stoi(call.field("page").value_or("1")) - 1) * 10;
        json news = json::array();
        for (const auto& id : server->page("", start, 10).value_or(std::vector<std::string>{})) {
            news.push_back({{"id", std::stoi(id)}, {"title", "资讯" + id}});
        }
        return test::ServerReply::encrypted(good("data", news));
    });
    const auto list = openNews();
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 10; }));
    // With 99 on top, rows 10 to 19 on the server are ids 10 to 19. Id 10 is already listed and is
    // dropped, so the list grows from 10 to 19 rows.
    server->putOnTop("", "99");
    list->requestData(false);
    ASSERT_TRUE(waitForCalls("getLocalNews", 2));
    settle();
    std::vector<std::string> expected;
    // Id 99 is not expected: it sits in the first page, which a load-more does not fetch again.
    for (int id = 1; id <= 19; ++id) {
        expected.push_back(std::to_string(id));
    }
    EXPECT_EQ(ids(list->succeedResultArr()), expected);
    EXPECT_EQ(list->tableView()->numberOfRows(0), 19);
}

TEST_F(LocalListsTest, APullDownStartsAgainAndRowsOpenTheNewFirstPage) {
    // Written by the test and read inside the server handler, so it is atomic.
    std::atomic<int> round{0};
    answerWith("getLocalNews", [&round](const test::ServerCall& call) {
        return cityNewsPage(call, 10 - round.load());
    });
    const auto list = openNews();
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 10; }));
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 20; }));
    // The reply after this holds 9 records instead of 10, which tells a replaced list (9 rows)
    // from one that was added to (29 rows).
    round = 1;
    list->tableView()->_header()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return calls("getLocalNews").size() == 3 && list->rows().size() == 9; }));
    EXPECT_EQ(calls("getLocalNews").back().field("page"), "1");
    list->tableView()->tapRow({0, 0});
    driver->advance(1);
    const auto detail = std::dynamic_pointer_cast<LocalCityDetailView>(top());
    ASSERT_TRUE(detail);
    // The parameter decrypts to two parts split by a comma. The second is the id of the tapped
    // row, here 1 * 100 + 1 = 101, the first record of the fresh page 1.
    EXPECT_EQ(decryptedParam(detail->detailUrl), "1001,101");
    EXPECT_EQ(detail->detailType, "资讯");
}

TEST_F(LocalListsTest, RunningActivitiesFillTheHeaderAndComeBackWithEveryPage) {
    std::atomic<int> running{3};
    answerWith("getRunningLocalActivity", [&running](const test::ServerCall&) {
        auto list = json::array();
        for (int i = 0; i < running.load(); ++i) {
            list.push_back({{"id", 900 + i}, {"name", "进行中" + std::to_string(i)}, {"content", "c"}, {"time", "t"}});
        }
        return good("running_activity", list);
    });
    // Four past activities are fewer than a full page, so that list is at its end from the first
    // reply on.
    answerWith("getOldLocalActivity", [](const test::ServerCall& call) { return cityNewsPage(call, 4); });
    const auto list = openActivities();
    // Rows and header are fed by separate commands whose replies can land in either order, so both
    // are waited for.
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 4 && list->headerView(); }));
    EXPECT_DOUBLE_EQ(list->headerView()->frame().size.height, 343);
    EXPECT_EQ(calls("getRunningLocalActivity").front().field("page_size"), "50");
    // Running activities are asked for in one go, up to 50 of them and with no page number.
    EXPECT_FALSE(calls("getRunningLocalActivity").front().field("page").has_value());

    // At the end of the past activities a load-more still renews the running ones.
    running = 0;
    list->requestData(false);
    EXPECT_TRUE(driver->findByText("没有更多活动了"));
    // Without running activities the header shrinks from 343 to 70 but does not go away.
    ASSERT_TRUE(waitUntil([&] { return list->headerView()->frame().size.height == 70; }));
    EXPECT_EQ(calls("getOldLocalActivity").size(), 1u);

    running = 3;
    list->requestData(true);
    ASSERT_TRUE(waitUntil([&] { return list->runningActArray().size() == 3; }));
    // Index 2 is the third running activity, whose id is 900 + 2 = 902.
    list->checkBtnClickedWithIndex(2);
    driver->advance(1);
    const auto detail = std::dynamic_pointer_cast<LocalCityDetailView>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(decryptedParam(detail->detailUrl), "1001,902");
    EXPECT_NE(detail->detailUrl.find("activityDetail"), std::string::npos);
}

TEST_F(LocalListsTest, RunningActivitiesAnsweredLateForAnEarlierPullDownDoNotReplaceTheLatest) {
    const auto earlier = std::make_shared<test::ReplyGate>();
    const auto asked = std::make_shared<std::atomic<int>>(0);
    servers.gateway.onCommand("getRunningLocalActivity", [earlier, asked](const test::ServerCall&) {
        // The request number sets the size of the reply: the first has 1 activity, the second 2,
        // the third 3. The row count therefore shows which reply the header holds.
        const int round = (*asked)++;
        auto list = json::array();
        for (int i = 0; i <= round; ++i) {
            list.push_back(
                {{"id", 900 + i}, {"name", "进行中" + std::to_string(i)}, {"content", "c"}, {"time", "t"}});
        }
        auto reply = test::ServerReply::encrypted(good("running_activity", list));
        // Holds back the second request's reply until the test opens the gate.
        if (round == 1) {
            reply.gate = earlier;
        }
        return reply;
    });
    answerWith("getOldLocalActivity", [](const test::ServerCall& call) { return cityNewsPage(call, 4); });
    const auto list = openActivities();
    ASSERT_TRUE(waitUntil([&] { return list->runningActArray().size() == 1; }));

    list->requestData(true);  // its running activities are held
    // The second request must have reached the server before the third is sent, or the gate could
    // end up holding the wrong reply.
    ASSERT_TRUE(waitForCalls("getRunningLocalActivity", 2));
    list->requestData(true);
    ASSERT_TRUE(waitUntil([&] { return list->runningActArray().size() == 3; }));

    // The two-activity reply now arrives after the three-activity one; had it been taken, the
    // count would drop to 2.
    earlier->open();
    settle();
    EXPECT_EQ(list->runningActArray().size(), 3U) << "the header keeps the latest running activities";
}

}  // namespace
}  // namespace lumesca
