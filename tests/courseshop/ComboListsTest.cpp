/*
 * Exercises the package list, the last-lectures list with its year buttons, and the cell both use
 * for rows, on a scripted server. Each list asks getComboPager, with type 4 for packages and 2 for
 * lectures, and a posted kCourseUpdate makes it ask again. Lectures are also cached by year.
 * Several tests hold a reply at a gate so that it lands after a newer one, then check that neither
 * the rows nor the cache go back to older data.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "CourseShopFixture.h"
#include "courseshop/ComboMainViewController.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/KXComboCell.h"
#include "courseshop/KXWebViewController.h"
#include "courseshop/LastTopicViewController.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The id is repeated in the name, so "81" is titled 课81, and the two flags are what the cell's
// buttons depend on.
nlohmann::json resource(const std::string& id, int inBag = 0, int bought = 0) {
    return {{"res_id", id},    {"res_name", "课" + id}, {"res_author", "王"}, {"res_price", "30"},
            {"res_due", "20"}, {"inmybag", inBag},      {"isbuy", bought},    {"purchase_num", 7}};
}

// The last lectures of a year; the server's current year is 2016 of three.
nlohmann::json lastTopicReply(const std::string& year, const std::string& presale = "") {
    // The lecture's id names the year asked for, y2017 for "2017", and an empty year gets y2016.
    // The year row is the same whatever was asked, and curryear comes both as text and as a
    // number.
    return {{"result", "1"},
            {"pic_path", "http://i/banner.jpg"},
            {"introduce", "介绍<br/>第二行"},
            {"presaleinfo", presale},
            {"lastsaies", {resource("y" + (year.empty() ? std::string("2016") : year))}},
            {"yearinfo",
             {{{"yearname", "2015届"}, {"yearid", "2015"}, {"curryear", "0"}},
              {{"yearname", "2016届"}, {"yearid", "2016"}, {"curryear", "1"}},
              {{"yearname", "2017届"}, {"yearid", "2017"}, {"curryear", 0}}}}};
}

class ComboListsTest : public test::CourseShopFixture {
  protected:
    // Gives one "type:year" text for each request, in order: "4:" is a package request with an
    // empty year and "2:2017" a lecture request. A field that was not sent shows as "?".
    std::vector<std::string> askedYears() const {
        std::vector<std::string> years;
        for (const auto& call : calls("getComboPager")) {
            years.push_back(call.field("type").value_or("?") + ":" + call.field("zhyjyear").value_or("?"));
        }
        return years;
    }
    // Lays the table out first so that the row has a cell; the result is null when the cell is of
    // another class.
    std::shared_ptr<KXComboCell> cellAt(ComboMainViewController& list, int row) {
        list.tableView()->layoutSubviews();
        return std::dynamic_pointer_cast<KXComboCell>(list.tableView()->cellForRow({0, row}));
    }
};

TEST_F(ComboListsTest, PackagesAskOnceAndOpenTheirBundle) {
    answer("getComboPager", {{"result", "1"}, {"lastsaies", {resource("81"), resource("82")}}});
    const auto list = ui::make<ComboMainViewController>();
    push(list);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 2; }));
    EXPECT_EQ(askedYears(), (std::vector<std::string>{"4:"}));
    EXPECT_EQ(list->title(), "热门套装");
    const auto cell = cellAt(*list, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->peopleLabel()->text(), "已购人数：7");
    // A package row has no buy button; it is bought from the bundle page that the row opens.
    EXPECT_FALSE(cell->buyButton());
    ASSERT_TRUE(list->tableView()->tapRow({0, 1}));
    driver->runPending();
    // The title carries the id and type the page was opened with: row 1 is package 82, and 4 is
    // the list's own type.
    EXPECT_EQ(top()->title(), "KXMutiViewController 82,4");

    // Back on the list, a bag change must make it ask again, which is the second call.
    navigation->popToViewController(list, false);
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    EXPECT_TRUE(waitForCalls("getComboPager", 2));
}

TEST_F(ComboListsTest, AReloadAfterAnEarlierBagChangeLandingLastDoesNotUndoTheLaterOne) {
    answer("getComboPager", {{"result", "1"}, {"lastsaies", {resource("81"), resource("82")}}});
    const auto list = ui::make<ComboMainViewController>();
    push(list);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 2; }));
    const auto firstReload = std::make_shared<test::ReplyGate>();
    const auto asked = std::make_shared<std::atomic<int>>(0);
    servers.gateway.onCommand("getComboPager", [firstReload, asked](const test::ServerCall&) {
        // The first change put 81 in the bag, the second 82 as well.
        const bool first = (*asked)++ == 0;
        auto reply = test::ServerReply::encrypted(
            {{"result", "1"}, {"lastsaies", {resource("81", 1), resource("82", first ? 0 : 1)}}});
        if (first) {
            reply.gate = firstReload;
        }
        return reply;
    });
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    // The first reload must be at the server before the second is posted, as order alone tells
    // them apart.
    ASSERT_TRUE(waitForCalls("getComboPager", 2));
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    // Only the second reload marks 82, so this shows that the newer reply is on show before the
    // older one is let go.
    ASSERT_TRUE(waitUntil([&] { return list->dataList().at(1)->inmybag == 1; }));

    firstReload->open();
    // An unchanged list means something only after the held reply has landed.
    ASSERT_TRUE(waitForEveryReply());
    ASSERT_EQ(list->dataList().size(), 2U);
    EXPECT_EQ(list->dataList()[1]->inmybag, 1) << "82 stays in the bag";
}

TEST_F(ComboListsTest, APackageRefusalWithMinusTwoClosesTheListAfterASecond) {
    answer("getComboPager", {{"result", -2}, {"desc", "活动已结束"}});
    const auto list = ui::make<ComboMainViewController>();
    push(list);
    ASSERT_TRUE(waitForText("活动已结束"));
    // The list stays up while the message can be read; time moves only when the test advances it,
    // and one second closes the list.
    EXPECT_EQ(top(), list);
    driver->advance(1.0);
    EXPECT_EQ(top(), home);

    answer("getComboPager", {{"result", -2}, {"desc", "活动已结束"}});
    const auto lectures = ui::make<LastTopicViewController>();
    push(lectures);
    // Both screens show the same text, so the call count is checked first: the second call is the
    // lectures' own.
    ASSERT_TRUE(waitUntil([&] { return calls("getComboPager").size() == 2; }));
    ASSERT_TRUE(waitForText("活动已结束"));
    // Two seconds is twice what closed the package list.
    driver->advance(2.0);
    EXPECT_EQ(top(), lectures) << "the last lectures stay open";
}

TEST_F(ComboListsTest, LastLecturesCacheEachYearAndAskOnlyForYearsNotSeen) {
    answerWith("getComboPager", [](const test::ServerCall& call) {
        return lastTopicReply(call.field("zhyjyear").value_or(""));
    });
    const auto list = ui::make<LastTopicViewController>();
    push(list);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 1; }));
    EXPECT_EQ(askedYears(), (std::vector<std::string>{"2:"}))
        << "one request on creation, for the last lectures only";
    EXPECT_EQ(list->title(), "最后一讲");
    // The year was sent empty; 2016 comes from the entry that the reply flags as current, and the
    // reply is cached under it.
    EXPECT_EQ(list->zhyjYear(), "2016");
    EXPECT_EQ(list->yearDataDict().count("2016"), 1U);
    const auto& years = list->headerView()->LYearButtonList();
    ASSERT_EQ(years.size(), 3U);
    EXPECT_TRUE(years[1]->isSelected());

    ASSERT_TRUE(driver->tap(years[2]));
    ASSERT_TRUE(waitUntil([&] { return list->dataList().at(0)->res_id == "y2017"; }));
    ASSERT_TRUE(driver->tap(years[1]));
    // Checked without a wait, so the rows can only have come from the cache.
    EXPECT_EQ(list->dataList().at(0)->res_id, "y2016") << "a cached year shows at once";
    EXPECT_EQ(askedYears(), (std::vector<std::string>{"2:", "2:2017"}));

    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    ASSERT_TRUE(waitForCalls("getComboPager", 3));
    // The bag change drops every year and the reload stores just the one on show, 2016.
    ASSERT_TRUE(waitUntil([&] { return list->yearDataDict().size() == 1; }));
    EXPECT_EQ(list->yearDataDict().count("2016"), 1U);
    ASSERT_TRUE(driver->tap(years[2]));
    // The fourth call is for 2017, which had been cached before the change and must now be fetched
    // again.
    EXPECT_TRUE(waitForCalls("getComboPager", 4)) << "the purchase emptied the cache";
}

TEST_F(ComboListsTest, ALateReplyForAYearNoLongerChosenChangesNothingShown) {
    const auto gate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("getComboPager", [gate](const test::ServerCall& call) {
        const std::string year = call.field("zhyjyear").value_or("");
        auto reply = test::ServerReply::encrypted(lastTopicReply(year));
        // Only 2015 is held; the opening load for the current year goes through.
        if (year == "2015") {
            reply.gate = gate;
        }
        return reply;
    });
    const auto list = ui::make<LastTopicViewController>();
    push(list);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 1; }));
    const auto& years = list->headerView()->LYearButtonList();
    ASSERT_TRUE(driver->tap(years[0]));  // 2015: held at the server
    // The 2015 request has to be at the server before the user goes back, or its reply would not
    // be late.
    ASSERT_TRUE(waitForCalls("getComboPager", 2));
    list->headerView()->yearClicked(*years[1]);  // back to 2016, from the cache, while the spinner shows
    gate->open();
    // The reply is stored although its year is no longer chosen, and the next checks show that the
    // screen did not follow it.
    ASSERT_TRUE(waitUntil([&] { return list->yearDataDict().count("2015") == 1; }));
    EXPECT_EQ(list->zhyjYear(), "2016");
    EXPECT_EQ(list->dataList().at(0)->res_id, "y2016");
    ASSERT_TRUE(driver->tap(years[0]));
    EXPECT_EQ(list->dataList().at(0)->res_id, "y2015") << "the late reply was cached under its own year";
    // Two calls in all: neither going back to 2016 nor the second tap on 2015 asked the server.
    EXPECT_EQ(calls("getComboPager").size(), 2U);
}

TEST_F(ComboListsTest, AYearAnsweredAfterABagChangeWithWhatCameBeforeItIsNotShownOrCached) {
    // The flag makes the answer depend on when it was asked: 2017 says not in the bag and is held
    // before the change, and says in the bag and leaves at once after it.
    const auto beforeChange = std::make_shared<test::ReplyGate>();
    const auto changed = std::make_shared<std::atomic<bool>>(false);
    servers.gateway.onCommand("getComboPager", [beforeChange, changed](const test::ServerCall& call) {
        const std::string year = call.field("zhyjyear").value_or("");
        auto body = lastTopicReply(year);
        body["lastsaies"][0]["inmybag"] = *changed ? 1 : 0;
        auto reply = test::ServerReply::encrypted(body);
        if (year == "2017" && !*changed) {
            reply.gate = beforeChange;
        }
        return reply;
    });
    const auto list = ui::make<LastTopicViewController>();
    push(list);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 1; }));
    const auto& years = list->headerView()->LYearButtonList();
    ASSERT_TRUE(driver->tap(years[2]));  // 2017: held at the server
    // Makes sure the held answer was asked for before the flag flips below.
    ASSERT_TRUE(waitForCalls("getComboPager", 2));
    *changed = true;
    os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
    // The reload asks for the chosen year, 2017, although 2016 was still listed when the change
    // was posted.
    ASSERT_TRUE(waitUntil([&] { return list->dataList().at(0)->res_id == "y2017"; }));
    ASSERT_EQ(list->dataList().at(0)->inmybag, 1);

    beforeChange->open();
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(list->dataList().at(0)->inmybag, 1) << "the lecture stays in the bag";
    // The cache is checked as well as the rows, because an old reply stored there would come back
    // the next time 2017 is tapped.
    EXPECT_EQ(list->yearDataDict().at("2017")->lastsaies.at(0)->inmybag, 1);
}

TEST_F(ComboListsTest, OneYearShowsNoYearRowAndCachesNothing) {
    auto reply = lastTopicReply("", "预售说明");
    // With a single year there is nothing to switch between, so the list makes no buttons and
    // stores nothing by year.
    reply["yearinfo"] = {{{"yearname", "2016届"}, {"yearid", "2016"}, {"curryear", "1"}}};
    answer("getComboPager", reply);
    const auto list = ui::make<LastTopicViewController>();
    push(list);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 1; }));
    EXPECT_TRUE(list->yearDataDict().empty());
    EXPECT_TRUE(list->headerView()->LYearButtonList().empty());
    // The reply did carry a presale text, but it is not on screen in this state.
    EXPECT_FALSE(driver->findByText("预售说明"));
}

TEST_F(ComboListsTest, LastLectureRowsOpenTheirPageAndBuyOpensTheOrder) {
    answer("getComboPager", lastTopicReply(""));
    const auto list = ui::make<LastTopicViewController>();
    push(list);
    ASSERT_TRUE(waitUntil([&] { return list->dataList().size() == 1; }));
    ASSERT_TRUE(list->tableView()->tapRow({0, 0}));
    driver->runPending();
    auto page = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(page);
    // The page takes the resource's name as its title, here 课 followed by the id y2016.
    EXPECT_EQ(page->title(), "课y2016");
    EXPECT_NE(page->url().find("/resindex?"), std::string::npos);
    // The row and its buy button lead to different pages, so the test returns to the list before
    // it tries the button.
    navigation->popToViewController(list, false);
    const auto cell = cellAt(*list, 0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver->tap(cell->buyButton()));
    driver->runPending();
    page = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "购买");
    EXPECT_NE(page->url().find("/make?"), std::string::npos);
}

TEST(KXComboCellTest, StatesAndHeights) {
    // Being bought outranks being in the bag: with both set, the buy button says so and the bag
    // button is hidden.
    const struct {
        int inBag;
        int bought;
        const char* buy;
        bool bagShown;
        const char* bag;
    } cases[] = {{0, 0, "立即购买", true, "加入我的书包"},
                 {1, 0, "立即购买", true, "已加入书包"},
                 {1, 1, "已购买", false, ""}};
    for (const auto& state : cases) {
        const auto cell = KXComboCell::initWithType_reuseIdentifier("2", "LT_CELL_ID");
        auto model = std::make_shared<ComboResModel>(
            *ComboResModel::parsingModelsWithList(
                 nlohmann::json::array({resource("1", state.inBag, state.bought)}))
                 .at(0));
        cell->setModel(model);
        EXPECT_EQ(cell->buyButton()->currentTitle(), state.buy);
        EXPECT_EQ(!cell->bagButton()->isHidden(), state.bagShown);
        if (state.bagShown) {
            EXPECT_EQ(cell->bagButton()->currentTitle(), state.bag);
        }
    }
    EXPECT_EQ(KXComboCell::getHeightWithType("2"), 120);
    // A package row keeps its share of the screen, 254 of every 1920 points of height, whereas a
    // lecture row is a fixed 120.
    EXPECT_DOUBLE_EQ(KXComboCell::getHeightWithType("4"), ui::Screen::main().height() * 254 / 1920);
    const auto package = KXComboCell::initWithType_reuseIdentifier("4", "LT_CELL_ID");
    // Without a purchase count the label keeps its prefix alone and does not claim 0 buyers.
    auto noBuyers = resource("2");
    noBuyers.erase("purchase_num");
    package->setModel(ComboResModel::parsingModelsWithList(nlohmann::json::array({noBuyers})).at(0));
    EXPECT_EQ(package->peopleLabel()->text(), "已购人数：");
}

TEST_F(ComboListsTest, TheBagReplyMarksTheResourceItWasSentForAndQuickTapsSendOnce) {
    const auto gate = std::make_shared<test::ReplyGate>();
    // Despite its name, deleteNobuy with flag "0" is the request that puts a resource in the bag.
    servers.gateway.onCommand("deleteNobuy", [gate](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted({{"result", "1"}, {"desc", "已加入"}});
        reply.gate = gate;
        return reply;
    });
    const auto cell = KXComboCell::initWithType_reuseIdentifier("2", "LT_CELL_ID");
    home->view()->addSubview(cell);
    const auto first = ComboResModel::parsingModelsWithList(nlohmann::json::array({resource("1")})).at(0);
    const auto second = ComboResModel::parsingModelsWithList(nlohmann::json::array({resource("2")})).at(0);
    cell->setModel(first);
    // The second click comes while the first request is still unanswered, and must not send
    // another.
    cell->bagClicked();
    cell->bagClicked();
    ASSERT_TRUE(waitForCalls("deleteNobuy", 1));
    cell->setModel(second);  // the table gives the cell another row meanwhile
    gate->open();
    // The reply marks the model that was on show at the click, not the one the cell holds when it
    // arrives.
    ASSERT_TRUE(waitUntil([&] { return first->inmybag == 1; }));
    ASSERT_TRUE(waitForText("已加入"));
    EXPECT_EQ(calls("deleteNobuy").size(), 1U);
    EXPECT_EQ(calls("deleteNobuy")[0].field("id"), "1");
    EXPECT_EQ(calls("deleteNobuy")[0].field("flag"), "0");
    EXPECT_EQ(second->inmybag, 0);
    EXPECT_EQ(cell->bagButton()->currentTitle(), "加入我的书包")
        << "the cell shows the other resource, unmarked";
    cell->setModel(first);
    // Setting the model again reads its flag afresh, so the mark made while the cell showed
    // another resource now appears.
    EXPECT_EQ(cell->bagButton()->currentTitle(), "已加入书包");
    cell->bagClicked();
    // Gives a wrongly sent request time to go out and be counted before the check that there is
    // still just one.
    driver->advance(0.1);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(calls("deleteNobuy").size(), 1U) << "a resource in the bag sends nothing";
}

}  // namespace
}  // namespace lumesca
