/*
 * Drives the course detail page through its header, table and delegate calls against a loopback
 * gateway, and checks both what the page shows and what it sends. openCourse pushes a page and
 * waits for its first getCombo reply; the tests then press edition, bag, order and file controls.
 * Reply gates hold answers back so that a test decides the order in which they land. Several
 * checks that something did not happen come after a wait for a visible result, a log line or the
 * outstanding replies, as an early check would pass for the wrong reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "CourseShopFixture.h"
#include "courseshop/CourseCell.h"
#include "courseshop/CourseHeaderView.h"
#include "courseshop/CourseSectionView.h"
#include "courseshop/CourseShopNotifications.h"
#include "courseshop/CourseTextCell.h"
#include "courseshop/KXComboCell.h"
#include "courseshop/KXComboModel.h"
#include "courseshop/KXCourseViewController.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/KXWebViewController.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptContext.h"
#include "platform/ui/WebView.h"
#include "support/LogCapture.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// An edition of the course: its id in the title, a bought chapter with a video and a document, an unbought
// chapter with a free document and a paid video, and the three editions 10, 20 and one not on sale.
nlohmann::json detailTestEdition(const std::string& id) {
    auto edition = nlohmann::json::parse(R"({"result": "1", "title": "课程", "author": "甲", "due": "9.9",
        "price": "12.9", "isbuy": 0, "inmybag": 0, "mybag_num": "2", "introduce": "简介文字",
        "knowledges": [
            {"id": 1, "name": "第一章", "isbuy": 1, "attachments": [
                {"id": 100, "name": "第一讲", "file_type": -1, "file_path": "http://v.example/100.flv"},
                {"id": 101, "name": "讲义", "file_type": 2, "file_path": "http://d.example/101.pdf"}]},
            {"id": 2, "name": "第二章", "isbuy": 0, "attachments": [
                {"id": 200, "name": "试读", "file_type": 2, "free_download": 1, "file_path": "http://d.example/200.pdf"},
                {"id": 201, "name": "付费", "file_type": -1, "trysee": 0, "file_path": "http://v.example/201.flv"},
                {"id": 202, "name": "电话", "file_type": 2, "free_download": 1, "file_path": "tel:10086"}]}],
        "yearsubjects": [{"id": 10, "year": "2016"}, {"id": "20", "year": "2017"}, {"id": 30, "year": "2018"}]})");
    edition.update({{"id", id}, {"title", "课程" + id}});
    return edition;
}

// Answers getCombo with the edition named in the request, so pressing another year loads that
// year's course without further setup. A test that needs other replies installs its own handler
// for the command, which from then on takes the place of this one.
class KXCourseViewControllerTest : public test::CourseShopFixture {
  protected:
    void SetUp() override {
        CourseShopFixture::SetUp();
        // The handler reads thirdOnSale when a call arrives, so a test has to set the flag before
        // openCourse for the first reply to carry edition 30.
        answerWith("getCombo", [this](const test::ServerCall& call) { return edition(call); });
        answer("statisticsData", {{"result", "1"}});
    }
    // The edition asked for, marked current; the third edition is not on sale unless `thirdOnSale`.
    nlohmann::json edition(const test::ServerCall& call) const {
        const std::string id = call.field("id").value_or("?");
        auto reply = detailTestEdition(id);
        for (auto& year : reply["yearsubjects"]) {
            // The ids come as the number 10 and the string "20", so both sides are compared as
            // text: a request for 20 marks the second year and sets the other two to false.
            year["current"] = textOf(year["id"]) == id;
        }
        if (!thirdOnSale) {
            // Must follow the loop. Reading year["id"] on a year without that key would insert a
            // null there, and the page would then get an id that is null instead of none.
            reply["yearsubjects"][2].erase("id");
        }
        return reply;
    }
    static std::string textOf(const nlohmann::json& id) {
        return id.is_string() ? id.get<std::string>() : id.dump();
    }
    // Returns once the course model is there, so callers may read the header and chapters at once.
    // The wait is an EXPECT, as ASSERT cannot be used in a function that returns a value; a load
    // that never lands is reported here and the page is still returned.
    std::shared_ptr<KXCourseViewController> openCourse(const nlohmann::json& resId = 10) {
        auto page = KXCourseViewController::initWithResId(resId);
        page->setTitle("数学");
        push(page);
        EXPECT_TRUE(waitUntil([&] { return page->courseModel() != nullptr; }));
        return page;
    }
    static std::shared_ptr<YearButton> year(KXCourseViewController& page, std::size_t index) {
        return page.headerView()->yearButtonList().at(index);
    }
    bool thirdOnSale = false;
    test::LogCapture logs;

    // Reads which edition an order would be for from the order page's own address, for example
    // "1001,10" for user 1001 and edition 10. The order page is popped again, so the course page
    // is back on top and the helper can be called repeatedly in one test.
    std::string orderedEdition(KXCourseViewController& page) {
        page.headerView()->orderClicked();
        const auto order = std::dynamic_pointer_cast<KXWebViewController>(top());
        if (!order) {
            return "no order page";
        }
        const std::string plain = extendOf(order->url());
        navigation->popViewController(false);
        return plain;
    }
};

TEST_F(KXCourseViewControllerTest, ShowsTheEditionAndItsChaptersClosed) {
    const auto page = openCourse();
    const auto combo = calls("getCombo").front();
    EXPECT_EQ(combo.field("type"), "1");
    EXPECT_EQ(combo.field("id"), "10");
    EXPECT_EQ(combo.field("subject_id"), "");
    const auto& header = page->headerView();
    EXPECT_EQ(header->titleLabel()->text(), "单科辅导>数学");
    EXPECT_EQ(header->courseLabel()->text(), "课程10");
    EXPECT_EQ(header->priceLabel()->attributedText()->string(), "价格:  ¥12.9  ¥9.9");
    ASSERT_EQ(header->yearButtonList().size(), 3U);
    EXPECT_TRUE(year(*page, 0)->isSelected());
    EXPECT_EQ(header->bagButton()->attributedTitle(ui::ControlState::Normal)->string(), "加入书包 2");
    auto& table = *page->tableView();
    // One section per chapter. A chapter has rows only while it is open, so the first goes from 0
    // rows to its two attachments and back to 0.
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRows(0), 0);
    page->courseSectionIsOnWithSection(0);
    auto section = std::dynamic_pointer_cast<CourseSectionView>(page->viewForHeader(table, 0));
    ASSERT_TRUE(section);
    section->viewClicked();
    EXPECT_EQ(table.numberOfRows(0), 2);
    section = std::dynamic_pointer_cast<CourseSectionView>(page->viewForHeader(table, 0));
    EXPECT_EQ(section->buyButton()->title(ui::ControlState::Normal), "已购");
    section->viewClicked();
    EXPECT_EQ(table.numberOfRows(0), 0);

    header->categoryClicked(*header->introButton());
    ASSERT_EQ(table.numberOfSections(), 1);
    const auto intro = std::dynamic_pointer_cast<CourseTextCell>(table.cellForRow({0, 0}));
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->introLabel()->text(), "简介文字");
}

TEST_F(KXCourseViewControllerTest, ALateReplyForALeftEditionChangesNothingAndOrderingOrdersTheOneShown) {
    thirdOnSale = true;
    const auto page = openCourse();
    auto gate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("getCombo", [this, gate](const test::ServerCall& call) {
        auto reply = test::ServerReply::encrypted(edition(call));
        // Holds back edition 20's reply alone. Editions 10 and 30 are answered at once, which lets
        // 30 overtake 20.
        if (call.field("id") == "20") {
            reply.gate = gate;
        }
        return reply;
    });
    page->headerView()->yearClicked(*year(*page, 1));
    ASSERT_TRUE(waitForCalls("getCombo", 2));
    EXPECT_EQ(page->resId(), "10") << "the edition asked for is not the one shown yet";
    EXPECT_EQ(orderedEdition(*page), "1001,10");

    page->headerView()->yearClicked(*year(*page, 2));
    ASSERT_TRUE(waitUntil([&] { return page->resId() == "30"; }));
    // Opened only once edition 30 is shown, so the reply for 20 arrives after the user has left
    // it.
    gate->open();
    // The log line is the sign that the late reply was handled. Without this wait the checks below
    // could run before it landed and would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return logs.contains("course edition 20 dropped"); }));
    EXPECT_EQ(page->courseModel()->title, "课程30");
    EXPECT_EQ(page->yearDataDict().count("20"), 0U);
    EXPECT_TRUE(year(*page, 2)->isSelected());
    EXPECT_EQ(orderedEdition(*page), "1001,30");

    page->headerView()->yearClicked(*year(*page, 0));
    EXPECT_EQ(page->resId(), "10") << "an edition loaded before shows at once";
    // Three requests in all: 10 on opening, then 20 and 30. Going back to 10 adds none.
    EXPECT_EQ(calls("getCombo").size(), 3U);
}

// Each update notification makes the page reload the same edition, so the edition id cannot tell
// the two replies apart; the bag count does, with 3 in the first reply and 4 in the second.
TEST_F(KXCourseViewControllerTest, TwoReloadsAfterBagChangesShowWhatTheLaterFound) {
    const auto page = openCourse();
    const auto bagText = [&page] {
        return page->headerView()->bagButton()->attributedTitle(ui::ControlState::Normal)->string();
    };
    ASSERT_EQ(bagText(), "加入书包 2");
    const std::vector<std::shared_ptr<test::ReplyGate>> reloads{std::make_shared<test::ReplyGate>(),
                                                                std::make_shared<test::ReplyGate>()};
    const auto asked = std::make_shared<std::atomic<std::size_t>>(0);
    // Installed after the opening load, so the count starts at the first reload. The gates and the
    // counter are captured by value as shared pointers, which keeps them alive for as long as the
    // server holds the handler.
    servers.gateway.onCommand("getCombo", [this, reloads, asked](const test::ServerCall& call) {
        const std::size_t reload = (*asked)++;
        auto body = edition(call);
        body["mybag_num"] = std::to_string(3 + reload);  // each bag change adds one
        auto reply = test::ServerReply::encrypted(body);
        reply.gate = reloads.at(reload);
        return reply;
    });
    // Each change once the server holds the reload before it: two requests out at once may reach the server
    // in either order, and the server numbers them as they come.
    for (std::size_t change = 0; change < 2; ++change) {
        os::NotificationCenter::defaultCenter().post(CourseShopNotifications::kCourseUpdate);
        // The opening load is call 1, so the first reload is call 2 and the second is call 3.
        ASSERT_TRUE(waitForCalls("getCombo", 2 + change));
    }

    reloads[0]->open();
    // The page may show the first reply (count 3) or drop it because a later reload is out. Either
    // is accepted; what matters is that it has been dealt with before the second is let go.
    ASSERT_TRUE(
        waitUntil([&] { return bagText() != "加入书包 2" || logs.contains("course edition 10 dropped"); }));
    reloads[1]->open();
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(bagText(), "加入书包 4");
}

// "加入书包" sends one add at a time, and its answer is the edition's it was asked for: the edition shown
// when it lands keeps its own state and count, and can still be added.
TEST_F(KXCourseViewControllerTest, AnAddToTheBagIsSentOnceAndLandsOnTheEditionItWasAskedFor) {
    thirdOnSale = true;
    const auto page = openCourse();
    const auto& header = page->headerView();
    const auto addLate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("deleteNobuy", [addLate](const test::ServerCall& call) {
        auto reply = test::ServerReply::encrypted({{"result", "1"}, {"desc", "加入成功"}});
        // Edition 10's add waits behind the gate while an add for another edition is answered at
        // once, as the last step needs for edition 20.
        if (call.field("id") == "10") {
            reply.gate = addLate;
        }
        return reply;
    });
    ASSERT_TRUE(driver->tap(header->bagButton()));
    ASSERT_TRUE(driver->tap(header->bagButton()));
    ASSERT_TRUE(waitForCalls("deleteNobuy", 1));

    page->headerView()->yearClicked(*year(*page, 1));
    ASSERT_TRUE(waitUntil([&] { return page->resId() == "20"; }));
    // The reload that follows the add is slow: until it comes, the page shows what the add left.
    const auto reloadLate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("getCombo", [this, reloadLate](const test::ServerCall& call) {
        auto reply = test::ServerReply::encrypted(edition(call));
        reply.gate = reloadLate;
        return reply;
    });
    const auto loads = calls("getCombo").size();
    addLate->open();
    ASSERT_TRUE(waitForText("加入成功"));
    ASSERT_TRUE(waitForCalls("getCombo", loads + 1));
    EXPECT_EQ(calls("deleteNobuy").size(), 1U) << "the second press sent a second add";
    EXPECT_EQ(calls("deleteNobuy").front().field("id"), "10");
    EXPECT_EQ(page->resId(), "20");
    EXPECT_FALSE(header->bagButton()->isSelected()) << "edition 20 shown as in the bag";
    EXPECT_EQ(header->bagButton()->attributedTitle(ui::ControlState::Normal)->string(), "加入书包 2");

    reloadLate->open();
    ASSERT_TRUE(waitForEveryReply());
    driver->advance(1.1);  // the tip goes
    ASSERT_TRUE(driver->tap(header->bagButton()));
    ASSERT_TRUE(waitForCalls("deleteNobuy", 2)) << "edition 20's own add refused";
    EXPECT_EQ(calls("deleteNobuy").back().field("id"), "20");
}

// An add belongs to the account, not to its page: while it is out, the course's page opened anew and a
// last-lecture row of the course send no second one, and the accepted add is announced (the cart and the
// package lists reload) though the page that asked is gone.
TEST_F(KXCourseViewControllerTest, AnAddToTheBagOutlivesItsPageAndIsSentOnceForTheCourse) {
    const auto addLate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("deleteNobuy", [addLate](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted({{"result", "1"}, {"desc", "加入成功"}});
        reply.gate = addLate;
        return reply;
    });
    int announced = 0;
    const auto listening = os::NotificationCenter::defaultCenter().observe(
        CourseShopNotifications::kCourseUpdate, [&announced](const os::Notification&) { ++announced; });
    // Watches the first page without keeping it alive. The inner block drops the test's own
    // reference, and the wait for expiry shows that the outstanding add does not hold the page.
    std::weak_ptr<KXCourseViewController> closed;
    {
        const auto first = openCourse();
        ASSERT_TRUE(driver->tap(first->headerView()->bagButton()));
        ASSERT_TRUE(waitForCalls("deleteNobuy", 1));
        closed = first;
        navigation->popViewController(false);
    }
    ASSERT_TRUE(waitUntil([&] { return closed.expired(); }));

    const auto reopened = openCourse();
    ASSERT_TRUE(driver->tap(reopened->headerView()->bagButton()));
    // A list row for the same course id 10, so its press meets the add that is still out, just
    // like the press on the reopened page.
    const auto row = KXComboCell::initWithType_reuseIdentifier("2", "LT_CELL_ID");
    row->setModel(ComboResModel::parsingModelsWithList(nlohmann::json::array({{{"res_id", "10"}}})).at(0));
    row->bagClicked();
    addLate->open();
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(calls("deleteNobuy").size(), 1U) << "a second add of the course while the first was out";
    EXPECT_EQ(announced, 1) << "the bag changed and nobody was told";

    answer("deleteNobuy", {{"result", "1"}, {"desc", "加入成功"}});
    row->bagClicked();
    ASSERT_TRUE(waitForCalls("deleteNobuy", 2)) << "the course takes adds again once the first is over";
}

TEST_F(KXCourseViewControllerTest, AFailedEditionLoadKeepsOrderingTheEditionShown) {
    const auto page = openCourse();
    answer("getCombo", {{"result", "0"}, {"desc", "资源已下架"}});
    page->headerView()->yearClicked(*year(*page, 1));
    ASSERT_TRUE(waitForText("资源已下架"));
    EXPECT_EQ(page->resId(), "10");
    // The refused request is over, so nothing stays pending and the same year can be pressed
    // again, as the second half does with a reply that succeeds.
    EXPECT_EQ(page->pendingResId(), std::nullopt);
    EXPECT_EQ(orderedEdition(*page), "1001,10");

    answerWith("getCombo", [](const test::ServerCall& call) {
        return detailTestEdition(call.field("id").value_or("?"));
    });
    page->headerView()->yearClicked(*year(*page, 1));
    ASSERT_TRUE(waitUntil([&] { return page->resId() == "20"; }));
    EXPECT_EQ(orderedEdition(*page), "1001,20");
}

TEST_F(KXCourseViewControllerTest, AnEditionNotOnSaleShowsTheNoticeWithoutARequest) {
    const auto page = openCourse();
    // The third year has no id here, since thirdOnSale is false, so there is nothing to ask the
    // server for: the only getCombo is the opening load.
    page->headerView()->yearClicked(*year(*page, 2));
    EXPECT_TRUE(page->isEmpty());
    EXPECT_EQ(calls("getCombo").size(), 1U);
    const auto notice = std::dynamic_pointer_cast<CourseTextCell>(page->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->introLabel()->text(), "即将上架，敬请期待！");
    EXPECT_TRUE(page->headerView()->orderButton()->isHidden());
    EXPECT_EQ(page->headerView()->priceLabel()->attributedText()->string(), "");
    page->headerView()->viewClicked();
    EXPECT_EQ(top(), page) << "the header of an edition not on sale opens nothing";
}

TEST_F(KXCourseViewControllerTest, AVideoPlaysAndKeepsOneHistoryRow) {
    const auto page = openCourse();
    const auto& video = page->courseModel()->knowledges[0]->attachments[0];
    page->courseCellWatchWithModel_isVideo(video, true);
    page->courseCellWatchWithModel_isVideo(video, true);
    ASSERT_EQ(plays.size(), 2U);
    EXPECT_EQ(plays[0].title, "第一讲");
    EXPECT_EQ(plays[0].url, "http://v.example/100.flv");
    const auto rows = KXDBManager::searchAllHistoryModels();
    ASSERT_EQ(rows.size(), 1U);
    // The row takes the file's id, the chapter as parent and the edition as combo: 100, 1 and 10.
    // The second play finds this row instead of adding another.
    EXPECT_EQ(rows[0]->resId, 100);
    EXPECT_EQ(rows[0]->parentid, 1);
    EXPECT_EQ(rows[0]->combo, 10);
}

TEST_F(KXCourseViewControllerTest, DocumentsOpenWebAddressesAndReportBoughtOrFree) {
    const auto page = openCourse();
    const auto& chapters = page->courseModel()->knowledges;
    page->courseCellWatchWithModel_isVideo(chapters[0]->attachments[1], false);
    page->courseCellWatchWithModel_isVideo(chapters[1]->attachments[0], false);
    // A tel: address is free to download yet is not opened, as only the two http addresses reach
    // the opener. The report for file 202 is sent all the same.
    page->courseCellWatchWithModel_isVideo(chapters[1]->attachments[2], false);
    EXPECT_EQ(os::URLOpener::shared().openedURLs(),
              (std::vector<std::string>{"http://d.example/101.pdf", "http://d.example/200.pdf"}));
    ASSERT_TRUE(waitForCalls("statisticsData", 3));
    std::vector<std::string> reports;
    for (const auto& call : calls("statisticsData")) {
        // Type 9 stands for a file of a bought chapter and 7 for a free one: 101 lies in chapter
        // 1, 200 and 202 in chapter 2.
        reports.push_back(call.field("type").value_or("") + ":" + call.field("desid").value_or(""));
        EXPECT_EQ(call.field("time").value_or("").size(), std::string("yyyy-MM-dd HH:mm:ss").size());
    }
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{"7:200", "7:202", "9:101"}));
}

TEST_F(KXCourseViewControllerTest, FileButtonsShowForBoughtOrFreeFilesAndVisitorsAreRefused) {
    const auto page = openCourse();
    const auto& chapters = page->courseModel()->knowledges;
    const auto cell = ui::make<CourseCell>();
    // A file is offered when its chapter is bought (100) or it is marked free_download (200). File
    // 201 is neither, so its button stays hidden.
    const std::pair<AttachmentModel::Ptr, bool> cases[] = {{chapters[0]->attachments[0], true},
                                                           {chapters[1]->attachments[0], true},
                                                           {chapters[1]->attachments[1], false}};
    for (const auto& [file, shown] : cases) {
        cell->setModel(file);
        EXPECT_EQ(!cell->watchButton()->isHidden(), shown) << file->name;
    }
    // The page was opened under a full login, so this shows that the login is looked up at the
    // press. Watching, ordering and adding to the bag are all refused: no play, no new screen, no
    // add.
    logInAs(kUserId, true);
    cell->delegate = std::weak_ptr<CourseCellDelegate>(page);
    cell->setModel(chapters[0]->attachments[0]);
    page->view()->addSubview(cell);
    cell->watchClicked();
    page->headerView()->orderClicked();
    page->headerView()->bagClicked();
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(waitForText("本功能仅限Lumesca用户使用"));
    EXPECT_TRUE(calls("deleteNobuy").empty());
}

TEST_F(KXCourseViewControllerTest, AddingToTheBagPostsTheUpdateWhichReloadsTheEdition) {
    const auto page = openCourse();
    answer("deleteNobuy", {{"result", "0"}, {"desc", "书包已满"}});
    page->headerView()->bagClicked();
    ASSERT_TRUE(waitForText("书包已满"));
    EXPECT_FALSE(page->headerView()->bagButton()->isSelected());
    EXPECT_EQ(page->headerView()->mybag_num(), 2);

    answer("deleteNobuy", {{"result", "1"}, {"desc", "已加入书包"}});
    // Set before the press, as the accepted add triggers a reload. The reload has to agree with
    // the add, or it would put the button and the count of 3 back.
    answerWith("getCombo", [this](const test::ServerCall& call) {
        auto reply = edition(call);
        reply["inmybag"] = 1;
        reply["mybag_num"] = "3";
        return reply;
    });
    page->headerView()->bagClicked();
    ASSERT_TRUE(waitForText("已加入书包"));
    const auto add = calls("deleteNobuy").back();
    EXPECT_EQ(add.field("id"), "10");
    EXPECT_EQ(add.field("flag"), "0");
    EXPECT_TRUE(page->headerView()->bagButton()->isSelected());
    EXPECT_EQ(page->headerView()->mybag_num(), 3);
    ASSERT_TRUE(waitForCalls("getCombo", 2)) << "the update reloads the page";
    EXPECT_EQ(calls("getCombo").back().field("id"), "10");
    page->headerView()->bagClicked();
    EXPECT_TRUE(waitForText("已经在书包中"));
    // One refused add and one accepted; the press on a course already in the bag sends none.
    EXPECT_EQ(calls("deleteNobuy").size(), 2U);
}

TEST_F(KXCourseViewControllerTest, OrderingThenPushToBagLeavesTheBoughtListOnTheDetailPage) {
    const auto page = openCourse();
    page->headerView()->orderClicked();
    const auto order = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(order);
    EXPECT_EQ(order->title(), "立即订购");
    // Calls the function by which the order page's script asks for the bag. The order page is
    // taken off the stack and the bought list put on the course page, giving home, course and
    // list: depth 3 with the course at index 1.
    order->webView()->scriptContext()->call("pushToBag");
    driver->runPending();
    ASSERT_EQ(depth(), 3U);
    EXPECT_EQ(navigation->viewControllers()[1], page);
    EXPECT_EQ(top()->title(), "KXMyBoughtVC");
    ASSERT_TRUE(waitForCalls("getCombo", 2));

    navigation->popViewController(false);
    page->courseSectionBuyWithNId(2);
    const auto chapter = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->title(), "购买");
    // A chapter is addressed by its own id with 1 as second argument, the whole edition further
    // down by 10 with 0.
    EXPECT_EQ(chapter->url(), KXWebViewController::pageAddress("2", 1));
    navigation->popViewController(false);
    page->searchClicked();
    const auto search = std::dynamic_pointer_cast<KXTableViewController>(top());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->tableStyle(), KXTableViewController::kSearchStyle);
    navigation->popViewController(false);
    page->homeClicked();
    EXPECT_EQ(top()->title(), "KXMyBagMainVC");
    navigation->popViewController(false);

    page->headerView()->viewClicked();
    const auto resource = std::dynamic_pointer_cast<KXWebViewController>(top());
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->title(), "课程10");
    EXPECT_EQ(resource->url(), KXWebViewController::pageAddress("10", 0));
    navigation->popViewController(false);
    page->courseHeaderBecomeMember();
    const auto member = std::dynamic_pointer_cast<WebViewViewController>(top());
    ASSERT_TRUE(member);
    EXPECT_EQ(member->title(), "详情");
    EXPECT_EQ(member->url(), servers.gateway.url("/Tarnwell/kxzx_static.html"));
}

}  // namespace
}  // namespace lumesca
