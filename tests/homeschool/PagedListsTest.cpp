/*
 * Runs one set of paging tests over five list screens. Each builder function fills a PagedListCase
 * with what the tests need: the loopback server and command behind the list, how a call names its
 * key and page, how rows are encoded, how the screen is opened and read back and, where the list
 * has them, a second key and a deletion. The test bodies speak only of keys, row ids and gestures,
 * never of a concrete screen. They change the server's rows, held in `pages`, between gestures, so
 * what is tested is a list that moved or failed while the person was paging.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PagedListsTable.h"
#include "circles/CircleSearchField.h"
#include "circles/CircleSearchViewController.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpaceScreenEntry.h"
#include "classspace/ClassSpaceViewController.h"
#include "classspace/MainClassSpaceViewController.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LoginUserUtil.h"
#include "homeschool/OfficeMessageListViewController.h"
#include "homework/ManageModeViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;
using Screen = PagedListCase::Screen;

// Gives the concrete controller behind a case's Screen. The cast is to a reference, so a screen of
// the wrong class throws std::bad_cast instead of yielding a null that is then dereferenced.
template <class List>
List& as(Screen& screen) {
    return dynamic_cast<List&>(screen);
}

// A list paged by its last row: the page follows the row `field` names, "0" (or nothing) for the first.
std::function<std::string(const ServerCall&)> afterRowIn(const char* field) {
    // The lambda keeps the pointer and not a copy of the text, so `field` must outlive the case;
    // the callers pass string literals. A missing field and "0" both come out as the empty string,
    // while "120" is passed through as the row to go on after.
    return [field](const ServerCall& call) {
        const auto after = call.field(field).value_or("0");
        return after == "0" ? std::string() : after;
    };
}

// Gives no start index for a call, for lists whose request names a row and not a page number. A
// case that uses it sets afterIdOf as well, which then says where the page begins.
std::function<std::optional<std::size_t>(const ServerCall&, std::size_t)> byLastRow() {
    return [](const ServerCall&, std::size_t) { return std::optional<std::size_t>(); };
}

// The row index of `id` in the list, for a person's gesture on that row.
int rowOf(const std::vector<std::string>& ids, const std::string& id) {
    // An id that is not in the list gives ids.size(), one past the last row: a miss among 20 ids
    // gives 20, which is no row of the list.
    return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
}

// Office messages, asked from the gateway by page number and keyed by the search text. The case
// leaves pageSize at its default, as the templates and the circle search do.
PagedListCase officeMessages() {
    PagedListCase c;
    c.name = "MonthMessages";
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = "getOfficeMessageList";
    // A call without a search text counts as the unsearched list, which is the firstKey of this
    // case.
    c.keyOf = [](const ServerCall& call) { return call.field("keyValue").value_or(""); };
    c.startOf = numberedPage;
    c.reply = [](const std::vector<std::string>& ids) {
        std::vector<json> rows;
        for (const auto& id : ids) {
            rows.push_back(json{{"id", id},
                                {"messageType", "1"},
                                {"messageContent", "短文"},
                                {"recvTime", "2016-05-03 08:30:00"},
                                {"sendUserId", "6001"}});
        }
        return json{{"result", "1"}, {"data", rows}};
    };
    c.prepare = [](PagedListsTest& t) { t.logInTeacher(); };
    c.open = [](PagedListsTest& t) {
        auto list = ui::ClassRegistry::shared().create<OfficeMessageListViewController>(
            "OfficeMessageListViewController");
        t.showAsRoot(list);
        return std::static_pointer_cast<Screen>(list);
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        // The rows are read through HomeSchoolMessageListViewController, while the search below
        // casts to OfficeMessageListViewController, so the one screen must satisfy both casts.
        for (const auto& record : as<HomeSchoolMessageListViewController>(screen).homeworkListArr()) {
            // A record without an id is kept as an empty string, so the length of the result still
            // counts its row.
            ids.push_back(record->dataMarkId.value_or(""));
        }
        return ids;
    };
    c.firstKey = "";
    c.otherKey = "作业";
    c.switchToOther = [](PagedListsTest&, Screen& screen) {
        auto& list = as<OfficeMessageListViewController>(screen);
        // The text goes in before the end-of-editing callback, which is called by hand here, so
        // the callback finds the new text already in the bar.
        list.searchBar->setText("作业");
        list.searchBarTextDidEndEditing(*list.searchBar);
    };
    c.remove = [](PagedListsTest& t, Screen& screen, const std::string& id) {
        // The handler stays with the server after this lambda has returned, so it holds the test
        // object and none of the locals. It takes the id from the request and not from `id`: a
        // request naming the wrong row would leave the pressed one in `pages`.
        t.servers.gateway.onCommand("deleteMessage", [&t](const ServerCall& call) {
            t.pages.remove(call.field("id").value_or(""));
            return ServerReply::encrypted({{"ret", "0"}, {"msg", "删除成功"}});
        });
        // The index is worked out from what the screen shows at the moment of the gesture, since
        // the server's order may already differ from it.
        const auto ids = t.GetParam().ids(screen);
        // A fatal assertion returns from this lambda only, not from the test, so the caller has to
        // check for itself that the row went.
        ASSERT_TRUE(screen.tableView()->pressRowAction({0, rowOf(ids, id)}, "删除"));
    };
    return c;
}

// Message templates of two types, each type being a key. The request's `type` selects the rows,
// and the notification button makes the switch to the second type.
PagedListCase templates() {
    PagedListCase c;
    c.name = "Templates";
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = "userTemplateList";
    c.keyOf = [](const ServerCall& call) { return call.field("type").value_or(""); };
    c.startOf = numberedPage;
    c.reply = [](const std::vector<std::string>& ids) {
        // Starts as an array and not as the default null, so that a page without rows is sent as
        // [] and not as null.
        json rows = json::array();
        for (const auto& id : ids) {
            rows.push_back({{"id", id}, {"title", "模板 " + id}, {"text", "内容"}});
        }
        return json{{"result", "1"}, {"data", rows}};
    };
    c.prepare = [](PagedListsTest& t) { t.logInTeacher(); };
    c.open = [](PagedListsTest& t) {
        auto list = ui::make<ManageModeViewController>();
        t.showOverRoot(list);
        return std::static_pointer_cast<Screen>(list);
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& row : as<TemplateRowsViewController>(screen).templateListArr) {
            ids.push_back(row.templateId);
        }
        return ids;
    };
    c.firstKey = TemplateListDTO::kHomeworkType;
    c.otherKey = TemplateListDTO::kNoticeType;
    c.switchToOther = [](PagedListsTest&, Screen& screen) {
        auto& list = as<ManageModeViewController>(screen);
        // The handler is called directly with its own button as the sender, so the switch does not
        // depend on a tap finding the button.
        list.notificationBtnAction(*list.notificationBtn);
    };
    c.remove = [](PagedListsTest& t, Screen& screen, const std::string& id) {
        t.servers.gateway.onCommand("userTemplateDelete", [&t](const ServerCall& call) {
            t.pages.remove(call.field("id").value_or(""));
            // An accepted deletion is answered with `result` "1" here, but with `ret` "0" for
            // deleteMessage above; keep the pair that belongs to the command when copying a case.
            return ServerReply::encrypted({{"result", "1"}, {"msg", "删除成功"}});
        });
        const auto ids = t.GetParam().ids(screen);
        ASSERT_TRUE(screen.tableView()->pressRowAction({0, rowOf(ids, id)}, "删除"));
    };
    return c;
}

// The class for which both the discussions and the class feed are opened. Each call makes a new
// object, so a screen that changes its group cannot affect another test.
std::shared_ptr<ADTIMGroup> tableClass() {
    auto group = std::make_shared<ADTIMGroup>();
    group->m_strId = "5001";
    group->m_strSchoolName = "实验小学";
    group->m_strGroupName = "三年二班";
    return group;
}

// Discussions of one class, continued from the last row shown: the request's msgid names the row
// to go on after. There is nothing to switch to, so the two tests of a switch skip this list,
// while the two tests of a deletion run on it.
PagedListCase discussions() {
    PagedListCase c;
    c.name = "Discussions";
    c.pageSize = 25;
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.classSpace; };
    c.command = "getdiscusslist";
    c.keyOf = [](const ServerCall&) { return std::string(); };
    c.startOf = byLastRow();
    c.afterIdOf = afterRowIn("msgid");
    c.reply = [](const std::vector<std::string>& ids) {
        json rows = json::array();
        for (const auto& id : ids) {
            // Every discussion is the user's own, so that any may be deleted.
            rows.push_back({{"id", std::stoll(id)},
                            {"userid", std::stoll(PagedListsTest::kTeacherId)},
                            {"userName", "王老师"},
                            {"message", "讨论 " + id},
                            {"time", "2026-05-10 08:00:00"}});
        }
        return json{{"result", "1"}, {"msglist", rows}};
    };
    c.prepare = [](PagedListsTest& t) { t.logInTeacher(); };
    c.open = [](PagedListsTest& t) {
        auto list = ui::make<ClassSpaceViewController>();
        list->initWithGroup(tableClass());
        t.showOverRoot(list);
        return std::static_pointer_cast<Screen>(list);
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& message : as<ClassSpaceViewController>(screen).discussions()) {
            // The number is turned back into text so that it compares equal to the server's row
            // id: 9001 becomes "9001". An id with leading zeros would not survive the round trip.
            ids.push_back(std::to_string(message->m_MsgId));
        }
        return ids;
    };
    c.remove = [](PagedListsTest& t, Screen& screen, const std::string& id) {
        t.servers.classSpace.onCommand("deletediscuss", [&t](const ServerCall& call) {
            t.pages.remove(call.field("id").value_or(""));
            return ServerReply::encrypted({{"result", "1"}});
        });
        auto& list = as<ClassSpaceViewController>(screen);
        list.askToDeleteRow(static_cast<std::size_t>(rowOf(t.GetParam().ids(screen), id)));
        // Deleting takes two steps on this list, the question and its answer. Queued work runs
        // between them so that the alert is up when it is answered.
        t.driver->runPending();
        ASSERT_TRUE(t.answerCommonAlert(1));
    };
    return c;
}

// Posts of one class, paged by the last row as the discussions are, but served by the gateway and
// with dynamic_id as the row named. Neither switchToOther nor remove is set, so of the tests below
// only the one about an arrival on top runs on this list.
PagedListCase classFeed() {
    PagedListCase c;
    c.name = "ClassFeed";
    c.pageSize = 25;
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = "getClassSpaceListnew";
    c.keyOf = [](const ServerCall&) { return std::string(); };
    c.startOf = byLastRow();
    c.afterIdOf = afterRowIn("dynamic_id");
    c.reply = [](const std::vector<std::string>& ids) {
        json rows = json::array();
        for (const auto& id : ids) {
            rows.push_back({{"dynamic_id", id},
                            {"name", "王老师"},
                            {"time", "2026-05-10 08:00:00"},
                            {"content", "post " + id},
                            {"content_type", 1},
                            {"type", 0},
                            {"ispriased", -1},
                            {"commentnum", 0}});
        }
        return json{{"ret", "0"}, {"list", rows}};
    };
    c.prepare = [](PagedListsTest& t) {
        t.logInTeacher();
        // These two commands get a bare success, registered before the screen opens so that an
        // answer is ready whenever they are asked.
        for (const char* command : {"getbackground", "getTheme"}) {
            t.servers.gateway.onCommand(command, [](const ServerCall&) {
                return ServerReply::encrypted({{"ret", "0"}});
            });
        }
    };
    c.open = [](PagedListsTest& t) {
        auto screen = ui::ClassRegistry::shared().createController("MainClassSpaceViewController");
        if (const auto entry = std::dynamic_pointer_cast<ClassSpaceScreenEntry>(screen)) {
            // The class is handed over before the screen is shown, so the screen already knows its
            // group when it appears.
            entry->initWithGroup_withSelected(tableClass(), 0);
        }
        t.showOverRoot(screen);
        // The registry returns a general controller, so the cast is checked at run time and gives
        // null if the registered class is not a Screen. The other builders hold the concrete type
        // and can cast statically.
        return std::dynamic_pointer_cast<Screen>(screen);
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& post : as<MainClassSpaceViewController>(screen).posts()) {
            ids.push_back(post->strId);
        }
        return ids;
    };
    return c;
}

// Search results keyed by the text searched for. Opening this case includes making the first
// search, since the rows of the first key are the answer to it. It sets no remove, so the tests of
// a deletion skip it.
PagedListCase circleSearch() {
    PagedListCase c;
    c.name = "CircleSearch";
    c.server = [](PagedListsTest& t) -> LoopbackApiServer& { return t.servers.gateway; };
    c.command = "getCards";
    c.keyOf = [](const ServerCall& call) { return call.field("search").value_or(""); };
    c.startOf = numberedPage;
    c.reply = [](const std::vector<std::string>& ids) {
        json rows = json::array();
        for (const auto& id : ids) {
            rows.push_back({{"id", std::stoll(id)}, {"name", "帖子 " + id}, {"content", "内容"}});
        }
        return json{{"result", "1"}, {"data", rows}};
    };
    c.prepare = [](PagedListsTest& t) { t.logInTeacher(); };
    c.open = [](PagedListsTest& t) {
        auto search = ui::make<CircleSearchViewController>();
        search->topicID = "7";
        t.showOverRoot(search);
        search->searchField()->setText("帖");
        search->myButtonClicked();
        return std::static_pointer_cast<Screen>(search);
    };
    c.ids = [](Screen& screen) {
        std::vector<std::string> ids;
        for (const auto& post : as<CircleSearchViewController>(screen).results()) {
            // On a result, topicID holds the post's own id, the `id` sent in the reply above; the
            // field of the same name on the search screen is the fixed "7" given to it in `open`.
            ids.push_back(post->topicID);
        }
        return ids;
    };
    // The two keys must stay equal to the texts typed in `open` and in switchToOther. The server's
    // rows are looked up by these texts, so changing one alone would compare the screen with the
    // rows of a different search.
    c.firstKey = "帖";
    c.otherKey = "子";
    c.switchToOther = [](PagedListsTest&, Screen& screen) {
        auto& search = as<CircleSearchViewController>(screen);
        search.searchField()->setText("子");
        search.myButtonClicked();
    };
    return c;
}

// A set drops repeats, so equal sizes mean that the ids all differ: "5", "6", "5" gives a set of 2
// against 3 ids. An empty list passes too, so a caller has to check the size as well.
bool hasNoRowTwice(const std::vector<std::string>& ids) {
    return std::set<std::string>(ids.begin(), ids.end()).size() == ids.size();
}

// A switch whose first page fails leaves the list empty under the new key (the failure said); the next
// pull-up asks that key's first page, and paging goes on in it: never a page of one key under the rows of
// another.
TEST_P(PagedListsTest, ASwitchWhoseFirstPageFailsThenAPullUpShowsOnlyTheNewKey) {
    const auto& paged = GetParam();
    // A list with a single key leaves this std::function empty, and an empty one tests as false.
    if (!paged.switchToOther) {
        GTEST_SKIP() << "nothing to switch on this list";
    }
    // The argument says whether the other key's first page fails: true here, false in the next
    // test, where that page must land.
    auto screen = switchedFromItsFoot(true);
    ASSERT_TRUE(screen);
    auto& table = *screen->tableView();
    EXPECT_TRUE(paged.ids(*screen).empty()) << "none of the rows of what the person left";
    EXPECT_LE(table.contentOffset().y, 0) << "the switched list shows its top";

    // The failure is lifted only after the empty list has been checked, so the pull-ups below are
    // the first to get rows of the new key.
    pages.fail(paged.otherKey, false);
    const auto other = serverRows(paged.otherKey);
    for (std::size_t shownPages = 1; shownPages <= 2; ++shownPages) {
        // Counted before the gesture, so that the wait can tell the page asked by this pull-up
        // from the earlier ones.
        const auto asked = pages.keysAsked().size();
        pullUp(*screen);
        ASSERT_TRUE(waitForPages(*screen, asked, 1)) << stateOf(*screen);
        driver->runPending();
        // The expected rows are a growing prefix: with a pageSize of 20, rows 0 to 19 in the first
        // round and 0 to 39 in the second. The server must hold at least two pages under this key,
        // or the end iterator would run past the vector.
        const std::vector<std::string> expected(
            other.begin(), other.begin() + static_cast<std::ptrdiff_t>(shownPages * paged.pageSize));
        EXPECT_EQ(paged.ids(*screen), expected)
            << "page " << shownPages << " of the new key, after its own rows";
    }
    for (const auto& key : pages.keysAsked()) {
        EXPECT_TRUE(key == paged.firstKey || key == paged.otherKey);
    }
}

// Scrolled down a key's rows, the person switches: once the new key's first page has landed the list shows
// it from its top, never at the place the rows left were scrolled to.
TEST_P(PagedListsTest, ASwitchedListShowsItsFirstPageFromItsTop) {
    const auto& paged = GetParam();
    if (!paged.switchToOther) {
        GTEST_SKIP() << "nothing to switch on this list";
    }
    auto screen = switchedFromItsFoot(false);
    ASSERT_TRUE(screen);
    auto& table = *screen->tableView();
    const auto other = serverRows(paged.otherKey);
    // The comparison is exact, so rows left over from the old key, or a second page loaded behind
    // the first, keep it false until the wait gives up.
    ASSERT_TRUE(waitUntil([&] {
        return paged.ids(*screen) ==
               std::vector<std::string>(other.begin(), other.begin() + static_cast<std::ptrdiff_t>(paged.pageSize));
    })) << "the new key's first page shows";
    driver->runPending();
    // The resting place lies above zero when the table has a top inset: with an inset of 64 the
    // top is at -64, and an offset of 0 would already be scrolled by 64.
    EXPECT_LE(table.contentOffset().y, -table.contentInset().top) << "the switched list shows its top";
}

// Something arriving on top of the server's list moves every row down one: the next page then begins with
// the row the list ends with, which shows once.
TEST_P(PagedListsTest, AMessageArrivingOnTopThenAPullUpShowsNoRowTwice) {
    const auto& paged = GetParam();
    auto screen = openWithFirstPage();
    ASSERT_TRUE(screen);
    // Taken before the arrival, so "9001" is not in it. The rows shown must be a prefix of this
    // copy, which also rules out the arrival turning up among them.
    const auto before = serverRows(paged.firstKey);
    pages.putOnTop(paged.firstKey, "9001");
    const auto asked = pages.keysAsked().size();
    pullUp(*screen);
    ASSERT_TRUE(waitForPages(*screen, asked, 1)) << stateOf(*screen);
    driver->runPending();
    const auto shown = paged.ids(*screen);
    EXPECT_TRUE(hasNoRowTwice(shown)) << ::testing::PrintToString(shown);
    // With 20 rows a page, the arrival shifts r20 to the head of page two, which holds r20 to r39.
    // One of them is already shown, so 19 are added and 39 rows show. A list paged by its last row
    // is not shifted and shows 40, hence a lower bound.
    ASSERT_GE(shown.size(), 2 * paged.pageSize - 1);
    // This form of std::equal reads as many elements of `before` as `shown` has, so the server
    // must hold at least that many rows.
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), before.begin()))
        << "the rows in the server's order, none lost";
}

// A deletion while a pull-down is on its way: the page answered before the server took the deletion still
// holds the deleted row, which must not come back with it.
TEST_P(PagedListsTest, ARowRemovedWhileARefreshIsOutDoesNotComeBack) {
    const auto& paged = GetParam();
    if (!paged.remove) {
        GTEST_SKIP() << "this list deletes nothing";
    }
    auto screen = openWithFirstPage();
    ASSERT_TRUE(screen);
    const std::string removed = serverRows(paged.firstKey)[1];
    // The order of the steps makes the race. The gate is set before the pull-down, the request has
    // reached the server before the row is deleted, and the gate opens once the row is gone.
    // Deleting earlier would let the refresh see the shorter list and prove nothing.
    const auto gate = pages.holdNext();
    const auto asked = pages.keysAsked().size();
    pullDown(*screen);
    ASSERT_TRUE(waitUntil([&] { return pages.keysAsked().size() == asked + 1; }));
    ASSERT_TRUE(removeRow(*screen, removed)) << "the deletion the server took removes the row";
    gate->open();
    // A refresh that is dropped or filtered may change nothing on the screen, so there is no row
    // to wait for, only the screen coming to rest.
    ASSERT_TRUE(waitUntil([&] { return atRest(*screen); }));
    driver->runPending();
    const auto shown = paged.ids(*screen);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), removed), shown.end())
        << "the late refresh brought it back";
    // The late page less the deleted row: 25 rows become 24. A smaller number would mean that
    // other rows were lost with it.
    EXPECT_EQ(shown.size(), paged.pageSize - 1);
}

// A deletion moves the next page back one, so the pull-up asks again a page the list shows; a row that arrived
// on top of the server's list meanwhile is in it. The pull-ups keep the server's order and go on to older
// rows; the arrival is for the pull-down, on top, never for the foot.
TEST_P(PagedListsTest, ADeletionThenAnArrivalThenAPullUpKeepTheServersOrder) {
    const auto& paged = GetParam();
    if (!paged.remove) {
        GTEST_SKIP() << "this list deletes nothing";
    }
    auto screen = openWithFirstPage();
    ASSERT_TRUE(screen);
    const std::string removed = serverRows(paged.firstKey)[3];
    ASSERT_TRUE(removeRow(*screen, removed)) << "the deletion the server took removes the row";
    // The screen must be at rest before the calls are counted below, so that nothing the deletion
    // set off is taken for the pull-up's page.
    ASSERT_TRUE(waitUntil([&] { return atRest(*screen); }));
    pages.putOnTop(paged.firstKey, "9001");
    // The server's order as it stands after the deletion, less the arrival. It is the yardstick
    // for the pull-up, which must show a prefix of it.
    auto older = pages.rows(paged.firstKey);
    std::erase(older, "9001");

    // The page asked again holds only rows shown and the arrival: the one pull-up goes on to the page after it.
    auto asked = pages.keysAsked().size();
    pullUp(*screen);
    ASSERT_TRUE(waitForPages(*screen, asked, 1)) << stateOf(*screen);
    driver->runPending();
    const auto shown = paged.ids(*screen);
    // Checked first because std::equal is given no end for `older` and would read past it if more
    // rows were shown.
    ASSERT_LE(shown.size(), older.size());
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), older.begin())) << ::testing::PrintToString(shown);
    // With 20 rows a page, the deletion leaves 19 shown. Page one asked again is "9001" and those
    // 19, so it adds nothing; the page after it adds 20, which makes 39. Stopping after the
    // repeated page would leave 19.
    EXPECT_GE(shown.size(), 2 * paged.pageSize - 1) << "one pull-up added older rows";

    asked = pages.keysAsked().size();
    pullDown(*screen);
    ASSERT_TRUE(waitForPages(*screen, asked, 1)) << stateOf(*screen);
    driver->runPending();
    const auto refreshed = paged.ids(*screen);
    // front() on an empty vector is undefined, so an empty list has to end the test here.
    ASSERT_FALSE(refreshed.empty());
    EXPECT_EQ(refreshed.front(), "9001") << "the pull-down shows the arrival on top";
}

// The builders run while the tests are being registered, before a fixture exists, so they may only
// store values and lambdas; whatever needs a server or a screen gets the PagedListsTest passed in.
// The names nameOf gives must be unique and hold only letters, digits and underscores, as gtest
// requires.
INSTANTIATE_TEST_SUITE_P(Lists, PagedListsTest,
                         ::testing::Values(officeMessages(), templates(), discussions(), classFeed(),
                                           circleSearch()),
                         PagedListsTest::nameOf);

}  // namespace
}  // namespace lumesca::test
