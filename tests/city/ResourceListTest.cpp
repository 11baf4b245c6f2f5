/*
 * Drives the local resource screens (the list, its cells, the grade picker and the search) against
 * a scripted server and reads back both what they show and which calls they sent. The fixture
 * scripts a first load that carries every subject with its first page, and a second command that
 * serves the later pages. A test pushes a screen, taps or calls it, waits for the answer to land,
 * then compares rows, tabs and recorded call fields. Played videos and opened addresses are kept
 * in state shared across tests, so each test starts by clearing it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CityFixture.h"
#include "city/GradeSelecteViewController.h"
#include "city/LocalCityDetailView.h"
#include "city/LocalResourceListViewController.h"
#include "city/ResourceCell.h"
#include "city/ResourceSearchViewController.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "screens/VideoPlayerEntry.h"
#include "support/ScopedClassRegistration.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

using nlohmann::json;

// Plays nothing; keeps what it was asked to play.
class ResourceTestPlayer : public ui::ViewController, public VideoPlayerEntry {
  public:
    void presentFromViewController_withTitle_url(const std::shared_ptr<ui::ViewController>&,
                                                 const std::optional<std::string>& title,
                                                 const std::string& url) override {
        played().push_back({title.value_or("<none>"), url});
    }
    // The screen gets its player from a class registration, so a test holds no pointer to the one
    // that was used. One list shared by all instances lets the test read it anyway.
    static std::vector<std::pair<std::string, std::string>>& played() {
        static std::vector<std::pair<std::string, std::string>> asked;
        return asked;
    }
};

// Builds `count` records with consecutive ids from `first`: resourceRecords(3, 200) gives ids 200,
// 201 and 202, named 资源200 to 资源202. The ids are what later tells the tests which subject and page
// a row came from.
json resourceRecords(int count, int first, json fields = json::object()) {
    auto list = json::array();
    for (int i = 0; i < count; ++i) {
        json record{{"id", first + i}, {"name", "资源" + std::to_string(first + i)}, {"price", "0"}};
        // update() overwrites keys that are already there, so a price in `fields` replaces the
        // default "0".
        record.update(fields);
        list.push_back(record);
    }
    return list;
}

// Logs nothing in by itself beyond what CityFixture does; tests that depend on the user type call
// logInAs before opening the list, since the grade is chosen when the list loads.
class ResourceListTest : public test::CityFixture {
  protected:
    void SetUp() override {
        CityFixture::SetUp();
        // The list of played videos is static and would otherwise carry entries over from an
        // earlier test, breaking the exact comparisons.
        ResourceTestPlayer::played().clear();
        os::URLOpener::shared().reset();
        // Subject "全部" (id 0) has 10 resources, "语文" (id 1) 10 and "数学" (id 2) 3; each later page of a
        // subject holds `nextPageSize` resources numbered after the subject and page.
        answerWith("getResourceList", [](const test::ServerCall&) {
            // All three subjects arrive in one answer whatever grade was asked, so a test that
            // picks another grade still finds subjects 0, 1 and 2.
            return good("subject", json::array({{{"name", "全部"}, {"id", 0}, {"recourse", resourceRecords(10, 1)}},
                                                {{"name", "语文"}, {"id", 1}, {"recourse", resourceRecords(10, 100)}},
                                                {{"name", "数学"}, {"id", 2}, {"recourse", resourceRecords(3, 200)}}}));
        });
        answerWith("getNewResourceList", [](const test::ServerCall& call) {
            const int subject = std::stoi(call.field("subjectid").value_or("0"));
            const int page = std::stoi(call.field("page").value_or("0"));
            // Ids encode subject and page: subject 1, page 2 gives 1000 * 2 + 20, so 2020 to 2023,
            // and subject 2, page 2 gives 3020 to 3023. Four records are fewer than the page_size
            // of 10 the list asks for, so a subject ends after this page.
            return good("recourse", resourceRecords(4, 1000 * (subject + 1) + page * 10));
        });
    }
    // Opens the list and returns once the subjects have arrived. The wait is an EXPECT, so the
    // list is returned even when nothing came. An answer without subjects would fail here, which
    // is why tests of failing loads swap the answer after opening.
    std::shared_ptr<LocalResourceListViewController> openList(bool parent = false, const std::string& childGrade = "") {
        auto list = ui::make<LocalResourceListViewController>();
        list->isParent = parent;
        // The child and its grade are set before the push, because the first request already
        // carries the grade.
        if (parent) {
            auto child = std::make_shared<LoginUserChildrenInfoDTO>();
            child->gradeid = childGrade;
            list->dto = child;
        }
        push(list);
        EXPECT_TRUE(waitUntil([&] { return !list->titleArray().empty(); }));
        return list;
    }
    // Makes a cell straight from a model, without a table or server, so that one record's look can
    // be checked alone.
    std::shared_ptr<ResourceCell> cellOf(const ResourceModel& model) {
        auto cell = ui::make<ResourceCell>(model, ui::IndexPath{0, 0}, 80);
        return cell;
    }
    // `position` counts tabs from the left and is not a subject id. The two agree only because the
    // fixture lists subjects 0, 1 and 2 in that order.
    bool tapTab(const LocalResourceListViewController& list, int position) {
        return driver->tap(list.tabRow()->viewWithTag(LocalResourceListViewController::kTabTag + position));
    }
    // Returns the resID of each row in display order, as strings, so expectations are written like
    // "3023".
    static std::vector<std::string> names(const std::vector<ResourceModel>& rows) {
        std::vector<std::string> found;
        for (const auto& row : rows) {
            found.push_back(row.resID);
        }
        return found;
    }
};

TEST_F(ResourceListTest, RowsShowPriceStateAndActionsByTheirFields) {
    struct Case {
        json fields;
        std::string price;
        std::optional<std::string> action;  // tag 1001
        bool buyAndBag;
        std::optional<std::string> bag;
        bool bagEnabled;
        bool bought;
    };
    // A price of 0 as a number and an empty string both read as free, and recourse_type then picks
    // between watch and download. A priced record counts as bought when isbuy is "1" and also when
    // it is missing; only an explicit "0" brings the buy and bag buttons. There isinbag changes
    // the bag button's title and disables it.
    const std::vector<Case> cases{
        {{{"price", 0}, {"recourse_type", "-1"}}, "免费", "观看", false, std::nullopt, false, false},
        {{{"price", ""}, {"recourse_type", "2"}}, "免费", "下载", false, std::nullopt, false, false},
        {{{"price", "12.5"}}, "12.5元", std::nullopt, false, std::nullopt, false, true},
        {{{"price", "12.5"}, {"isbuy", "1"}}, "12.5元", std::nullopt, false, std::nullopt, false, true},
        {{{"price", "8"}, {"isbuy", "0"}, {"isinbag", "0"}}, "8元", std::nullopt, true, "加入书包", true, false},
        {{{"price", "8"}, {"isbuy", "0"}, {"isinbag", "1"}}, "8元", std::nullopt, true, "已加入书包", false, false},
    };
    for (const auto& c : cases) {
        ResourceModel model;
        model.encodeFromDictionary(c.fields);
        const auto cell = cellOf(model);
        // The fields themselves serve as the failure message, since the loop would otherwise not
        // tell which case broke.
        const std::string label = c.fields.dump();
        const auto priceLabel = cell->priceLabel();
        // The cell may fill the label with styled or plain text, and the case only cares about the
        // words, so whichever is set is read.
        const std::string shown = priceLabel->attributedText() ? priceLabel->attributedText()->string() : priceLabel->text();
        EXPECT_EQ(shown, c.price) << label;
        // A missing view casts to null and becomes nullopt, so the same comparison checks both the
        // title and the button's absence.
        const auto action = std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(ResourceCell::kActionTag));
        EXPECT_EQ(action ? std::optional<std::string>(action->currentTitle()) : std::nullopt, c.action) << label;
        EXPECT_EQ(cell->viewWithTag(ResourceCell::kBuyTag) != nullptr, c.buyAndBag) << label;
        const auto bag = std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(ResourceCell::kBagTag));
        EXPECT_EQ(bag ? std::optional<std::string>(bag->currentTitle()) : std::nullopt, c.bag) << label;
        // Without a bag button there is nothing to enable, so the false in those cases is a filler
        // and goes unchecked.
        if (bag) {
            EXPECT_EQ(bag->isEnabled(), c.bagEnabled) << label;
        }
        EXPECT_EQ(test::dumpViewTree(*cell).find("已购买") != std::string::npos, c.bought) << label;
    }
    ResourceModel priced;
    // Shown as "12.5元": positions 0 to 3 are the number and position 4 is the unit. Checking 3 and
    // 4 pins the exact place where orange turns to black.
    priced.encodeFromDictionary({{"price", "12.5"}, {"isbuy", "0"}});
    const auto text = cellOf(priced)->priceLabel()->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->attributesAt(0).foregroundColor, ui::Color::hex("FD7F04"));
    EXPECT_EQ(text->attributesAt(3).foregroundColor, ui::Color::hex("FD7F04"));
    EXPECT_EQ(text->attributesAt(4).foregroundColor, ui::Color::black());
}

TEST_F(ResourceListTest, TheGradeShownFollowsTheChildThenAStoredGradeThenFive) {
    struct Case {
        std::string userType;
        std::optional<json> schoolType;
        std::string childGrade;
        std::string grade;
        std::string label;
    };
    // A stored grade of 11 or 12 is used whether it comes as a number or a string, while 3, 18 and
    // none at all fall back to 5. In the last case the child's 8 wins over the stored 11. The
    // label shows the id less 4: 11 reads as 七年级 and 8 as 四年级.
    const std::vector<Case> cases{
        {"1", json(11), "", "11", "七年级 >"},     {"1", json("12"), "", "12", "八年级 >"},
        {"1", json(3), "", "5", "一年级 >"},       {"1", json(18), "", "5", "一年级 >"},
        {"1", std::nullopt, "", "5", "一年级 >"},  {"3", json(11), "8", "8", "四年级 >"},
    };
    for (const auto& c : cases) {
        // Drops the previous case's list, so each case opens a fresh one under its own login.
        navigation->popToRootViewController(false);
        logInAs(c.userType, c.schoolType);
        const auto list = openList(c.userType == "3", c.childGrade);
        // Calls pile up over the loop, so only the last one belongs to this case.
        EXPECT_EQ(calls("getResourceList").back().field("gradeid"), c.grade);
        EXPECT_EQ(list->gradeLabel()->text(), c.label);
    }
}

TEST_F(ResourceListTest, EachSubjectPagesOnItsOwnAndTheShownTabIsPaged) {
    const auto list = openList();
    EXPECT_EQ(list->title(), "本地资源");
    EXPECT_EQ(list->selectName(), "全部");
    ASSERT_TRUE(tapTab(*list, 1));
    EXPECT_EQ(list->selectID(), "1");
    EXPECT_EQ(list->nPage(), 1) << "the first page came with the grade";
    // The false asks for the next page rather than a reload: the 10 rows from the first load stay
    // and 4 are added, making 14.
    list->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 14; }));
    EXPECT_EQ(list->nPage(), 2);
    const auto first = calls("getNewResourceList").front();
    EXPECT_EQ(first.field("subjectid"), "1");
    EXPECT_EQ(first.field("page"), "2");
    EXPECT_EQ(first.field("gradeid"), "5");
    EXPECT_EQ(first.field("page_size"), "10");

    // Subject 1's short page ends it; subject 2 still asks for its own page 2 and keeps its rows apart.
    list->requestData(false);
    // Page 2 brought 4 of 10, so this request shows the tip instead of calling the server.
    EXPECT_TRUE(driver->findByText("没有更多资源了"));
    driver->advance(2.5);
    ASSERT_TRUE(tapTab(*list, 2));
    list->requestData(false);
    // The 3 first rows of subject 2 plus 4 from its page 2.
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 7; }));
    // Two calls for three requests: the one made at the end of subject 1 never reached the server.
    // Subject 2 also starts at its own page 2, not at 3.
    EXPECT_EQ(fieldOfCalls("getNewResourceList", "subjectid"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(fieldOfCalls("getNewResourceList", "page"), (std::vector<std::string>{"2", "2"}));
    // Subject 2, page 2, fourth record: 1000 * 3 + 20 + 3.
    EXPECT_EQ(names(list->rows()).back(), "3023");
    ASSERT_TRUE(tapTab(*list, 1));
    EXPECT_EQ(list->rows().size(), 14u);
    EXPECT_EQ(list->nPage(), 2) << "the shown subject's own page";
}

TEST_F(ResourceListTest, AReturnReloadsTheGradeAndKeepsTheTabShownAndPaged) {
    const auto list = openList();
    ASSERT_TRUE(tapTab(*list, 2));
    // Row 1 under 数学 is the second of the records numbered from 200, hence the 201 in the detail
    // address below.
    list->tableView()->tapRow({0, 1});
    driver->advance(1);
    const auto detail = std::dynamic_pointer_cast<LocalCityDetailView>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(decryptedParam(detail->detailUrl), "1001,201");
    EXPECT_EQ(detail->title(), "资源详情");
    popTop();
    // The first call was the opening load; the second comes from the list appearing again after
    // the detail page is popped.
    ASSERT_TRUE(waitForCalls("getResourceList", 2));
    settle();
    // The reload replaces the subjects, and a list that fell back to the first tab would show 全部
    // here.
    EXPECT_EQ(list->selectName(), "数学");
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(list->tabRow()->viewWithTag(202))->isSelected());
    list->requestData(false);
    // The selected tab and the subject being paged are checked apart, because a reload could keep
    // one and reset the other.
    ASSERT_TRUE(waitForCalls("getNewResourceList", 1));
    EXPECT_EQ(calls("getNewResourceList").back().field("subjectid"), "2");
}

TEST_F(ResourceListTest, APickedGradeAndSubjectReloadTheListOnce) {
    answer("getResourceType",
           good("grade", json::array({{{"name", "一年级"}, {"id", 5}, {"subject", {{{"name", "全部"}, {"id", 0}}, {{"name", "语文"}, {"id", 1}}}}},
                                      {{"name", "七年级"}, {"id", 11}, {"subject", {{{"name", "全部"}, {"id", 0}}, {{"name", "数学"}, {"id", 2}}}}}})));
    const auto list = openList();
    ASSERT_TRUE(driver->tap(list->gradeLabel()));
    driver->advance(1);
    const auto picker = std::dynamic_pointer_cast<GradeSelecteViewController>(top());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitUntil([&] { return picker->gradeArray().size() == 2; }));
    // The picker starts from the grade the list is showing.
    EXPECT_EQ(picker->selectGradeID(), "5");
    // Grade 5's subjects show first; the grade picked without a tap on a grade is 5.
    EXPECT_TRUE(driver->findByText("语文"));
    // The tag counts rows in the grade column, so 1 is the second grade, whose id is 11.
    ASSERT_TRUE(driver->tap(picker->gradeColumn()->viewWithTag(GradeSelecteViewController::kGradeTag + 1)));
    EXPECT_EQ(picker->selectGradeID(), "11");
    // Tapping a subject is what finishes the choice: the picker closes and hands grade and subject
    // to the list. Tapping the grade alone left it open.
    ASSERT_TRUE(driver->tap(driver->findByText("数学")));
    driver->advance(1);
    EXPECT_EQ(top(), list);
    // One call for opening and one for the pick. The count is checked again at the end, so a
    // second reload on return would show up.
    ASSERT_TRUE(waitForCalls("getResourceList", 2));
    settle();
    EXPECT_EQ(calls("getResourceList").back().field("gradeid"), "11");
    EXPECT_EQ(list->selectID(), "2");
    EXPECT_EQ(list->selectName(), "数学");
    EXPECT_EQ(list->gradeLabel()->text(), "七年级 >");
    // The load has used up the refresh request, so the flag must not cause another one the next
    // time the list appears.
    EXPECT_FALSE(list->isNeedRefresh());

    // A grade the picker has no subject ids for keeps the picker open.
    answer("getResourceType", good("grade", json::array({{{"name", "一年级"}, {"id", 6}, {"subject", {{{"name", "语文"}, {"id", 1}}}}}})));
    ASSERT_TRUE(driver->tap(list->gradeLabel()));
    driver->advance(1);
    const auto second = std::dynamic_pointer_cast<GradeSelecteViewController>(top());
    ASSERT_TRUE(second);
    ASSERT_TRUE(waitUntil([&] { return second->gradeArray().size() == 1; }));
    // The list now stands on grade 11 while this answer offers only grade 6, so the tapped subject
    // has no id under the current grade.
    ASSERT_TRUE(driver->tap(driver->findByText("语文")));
    driver->advance(1);
    EXPECT_EQ(top(), second);
    popTop();

    // From then on appearing again asks nothing.
    settle();
    // Still the opening load and the pick: closing the second picker without a choice adds none.
    EXPECT_EQ(calls("getResourceList").size(), 2u);
}

// A grade and its subjects' pages are one list: a grade picked whose load fails shows none of the last
// grade's resources, and the next pull-up asks the new grade again, never a page of the new grade under
// the last one's subjects.
TEST_F(ResourceListTest, AGradeWhoseLoadFailsShowsNoneOfTheLastGradeAndIsAskedAgain) {
    const auto list = openList();
    ASSERT_TRUE(tapTab(*list, 1));
    ASSERT_EQ(list->rows().size(), 10u);
    servers.gateway.onCommand("getResourceList",
                              [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    // Subject first, then grade. Called directly, so the failing load is tested without the
    // picker.
    list->RefreshViewWithSubjectID_andGradeID("1", "11");
    ASSERT_TRUE(waitForCalls("getResourceList", 2));
    settle();
    EXPECT_TRUE(list->rows().empty()) << "grade 5's resources under grade 11";
    // The tabs must go along with the rows. Left in place, they would give the next
    // requestData(false) an old subject to page.
    EXPECT_TRUE(list->titleArray().empty());

    answerWith("getResourceList", [](const test::ServerCall&) {
        return good("subject",
                    json::array({{{"name", "语文"}, {"id", 1}, {"recourse", resourceRecords(10, 500)}}}));
    });
    // The same call that elsewhere asks for page 2 has to fetch the whole grade here, because no
    // first page ever arrived.
    list->requestData(false);
    ASSERT_TRUE(waitForCalls("getResourceList", 3));
    settle();
    EXPECT_TRUE(calls("getNewResourceList").empty()) << "a page asked under grade 5's subjects";
    EXPECT_EQ(calls("getResourceList").back().field("gradeid"), "11");
    // Ids from 500 exist only in the new answer, so this row cannot be a leftover from grade 5.
    EXPECT_EQ(names(list->rows()).front(), "500");
    EXPECT_EQ(list->rows().size(), 10u);
}

TEST_F(ResourceListTest, WatchAndDownloadGoOnlyToWebAddresses) {
    answerWith("getResourceList", [](const test::ServerCall&) {
        return good("subject",
                    json::array({{{"name", "全部"},
                                  {"id", 0},
                                  {"recourse", json::array({{{"id", 1}, {"name", "课一"}, {"recourse_type", "-1"},
                                                             {"review_file_path", "http://media.test/1.mp4"}},
                                                            {{"id", 2}, {"name", "讲义"}, {"recourse_type", "1"},
                                                             {"review_file_path", "https://files.test/2.pdf"}},
                                                            {{"id", 3}, {"name", "课三"}, {"recourse_type", "-1"},
                                                             {"review_file_path", "file:///etc/passwd"}},
                                                            {{"id", 4}, {"name", "讲义四"}, {"recourse_type", "1"},
                                                             {"review_file_path", "javascript:alert(1)"}}})}}}));
    });
    // Registers the recording player under the name the screen looks up, for as long as this
    // object lives.
    test::ScopedClassRegistration player("IJKPlayerController", [] { return ui::make<ResourceTestPlayer>(); });
    const auto list = openList();
    for (int row = 0; row < 4; ++row) {
        list->btnClickedWithTag_WithIndexPath(ResourceCell::kActionTag, {0, row});
        // Every row gets both taps, yet one video and one opened address are expected in all. The
        // buy tag therefore plays and opens nothing for these records, and the file and javascript
        // addresses go nowhere.
        list->btnClickedWithTag_WithIndexPath(ResourceCell::kBuyTag, {0, row});
    }
    EXPECT_EQ(ResourceTestPlayer::played(),
              (std::vector<std::pair<std::string, std::string>>{{"课一", "http://media.test/1.mp4"}}));
    EXPECT_EQ(os::URLOpener::shared().openedURLs(), std::vector<std::string>{"https://files.test/2.pdf"});

    // Now the factory yields null, as when no player can be made. The tap must get through that
    // without playing, so the count stays at 1.
    test::ScopedClassRegistration noPlayer("IJKPlayerController", [] { return std::shared_ptr<ui::Object>(); });
    list->btnClickedWithTag_WithIndexPath(ResourceCell::kActionTag, {0, 0});
    EXPECT_EQ(ResourceTestPlayer::played().size(), 1u);
}

TEST_F(ResourceListTest, SearchKeepsItsKeywordAcrossADetailPage) {
    answerWith("searchResource", [](const test::ServerCall& call) {
        const int page = std::stoi(call.field("page").value_or("0"));
        // Only 数学 finds anything; other keywords get an empty list. Page 1 holds ids 100 to 109
        // and page 2 holds 200 to 209.
        return call.field("search") == "数学" ? good("data", resourceRecords(10, page * 100)) : good("data", json::array());
    });
    auto search = ui::make<ResourceSearchViewController>();
    push(search);
    search->searchField()->setText("");
    ASSERT_TRUE(driver->tapText("搜索"));
    ASSERT_TRUE(waitUntil([&] { return search->tipLabel()->text() == "未搜索到相关结果"; }));
    // An empty keyword is still sent to the server and not held back by the screen.
    EXPECT_EQ(calls("searchResource").front().field("search"), "");

    search->searchField()->setText("数学");
    ASSERT_TRUE(driver->tapText("搜索"));
    ASSERT_TRUE(waitUntil([&] { return search->rows().size() == 10; }));
    search->tableView()->tapRow({0, 3});
    driver->advance(1);
    const auto detail = std::dynamic_pointer_cast<LocalCityDetailView>(top());
    ASSERT_TRUE(detail);
    // Row 3 of page 1 is id 103, and the detail page receives the record itself.
    EXPECT_EQ(detail->detailDict.value_or(json())["name"], "资源103");
    popTop();
    search->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return search->rows().size() == 20; }));
    // Three calls in all, so coming back from the detail page does not search again. The new
    // keyword starts at page 1 and the pull-up goes on with page 2 of the same keyword.
    EXPECT_EQ(fieldOfCalls("searchResource", "search"), (std::vector<std::string>{"", "数学", "数学"}));
    EXPECT_EQ(fieldOfCalls("searchResource", "page"), (std::vector<std::string>{"1", "1", "2"}));

    servers.gateway.onCommand("searchResource", [](const test::ServerCall&) { return test::ServerReply::httpError(500); });
    search->requestData(false);
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("搜索失败") != nullptr; }));
}

}  // namespace
}  // namespace lumesca
