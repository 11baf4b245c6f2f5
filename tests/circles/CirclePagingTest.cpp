/*
 * Runs one set of paging rules against the paged circle lists, each described by an entry of
 * callbacks that open it, refresh it, read its ids and, where possible, switch it to another list.
 * The fixture serves 35 numbered items per list command, so ids show directly which pages landed,
 * in what order and whether one landed twice. Tests refuse, fail or hold a single page, drive the
 * screen, then compare its ids with the page numbers the server was asked for. Waiting for the
 * request and for the indicators to stop comes before most checks, since replies arrive
 * asynchronously.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CircleFixture.h"
#include "circles/CircleSearchField.h"
#include "circles/CircleSearchViewController.h"
#include "circles/CircleSecondViewController.h"
#include "circles/MyPostSearchViewController.h"
#include "circles/MyPostViewController.h"
#include "circles/PostDetailViewController.h"
#include "circles/TopicCircleMainViewController.h"
#include "platform/os/RunLoop.h"
#include "platform/sdk/RefreshBaseView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// One paged list of the topic circles, as the suite drives it.
struct PagedScreen {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    // The command the list pages with when it opens; after a switch another one may apply.
    std::string command;
    // Makes the screen without pushing it. The fixture is passed in so that an entry can register
    // further answers first, as PostComments does.
    std::function<std::shared_ptr<SpeRefreshAndLoadViewController>(test::CircleFixture&)> open;
    // Asks for page 1 as a person would: a pull-down, or the search button.
    std::function<void(SpeRefreshAndLoadViewController&)> refresh;
    // Reads the list the screen holds, not the table's rows, so a table that disagrees with its
    // list needs a check of its own.
    std::function<std::vector<std::string>(SpeRefreshAndLoadViewController&)> ids;
    // Changes what the list shows (tab, label, keyword), which asks for page 1 of another list, and names
    // the command that list pages with; empty for a screen with nothing to switch.
    std::function<std::string(SpeRefreshAndLoadViewController&)> switchList;
};

template <class Screen>
Screen& as(SpeRefreshAndLoadViewController& screen) {
    // The reference form of dynamic_cast throws std::bad_cast on a mismatch, so a table entry
    // paired with the wrong screen fails its test instead of going on with null.
    return dynamic_cast<Screen&>(screen);
}

// The id is fetched through a callable because some lists hold items by value and others hold
// pointers.
template <class Items, class Id>
std::vector<std::string> idsOf(const Items& items, Id id) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(id(item));
    }
    return ids;
}

// The last page a list counts as landed, for the screens that keep one.
std::optional<int> nPageOf(const SpeRefreshAndLoadViewController& screen) {
    if (const auto* list = dynamic_cast<const TopicCircleMainViewController*>(&screen)) {
        return list->nPage();
    }
    if (const auto* list = dynamic_cast<const CircleSecondViewController*>(&screen)) {
        return list->nPage();
    }
    if (const auto* search = dynamic_cast<const CircleSearchViewController*>(&screen)) {
        return search->nPage();
    }
    if (const auto* detail = dynamic_cast<const PostDetailViewController*>(&screen)) {
        return detail->nPage();
    }
    // The screens of one's own posts and their search end here; callers then skip the page count
    // check.
    return std::nullopt;
}

// Needs a table with a header, so an entry whose screen has none must supply another way to
// refresh.
void pullDown(SpeRefreshAndLoadViewController& screen) {
    screen.tableView()->_header()->beginRefreshing();
}

// The two search screens name their button handlers differently, hence the branch. The keyword is
// set first because the button is what starts the search.
void searchFor(SpeRefreshAndLoadViewController& screen, const std::string& keyword) {
    if (auto* search = dynamic_cast<CircleSearchViewController*>(&screen)) {
        search->searchField()->setText(keyword);
        search->myButtonClicked();
    } else {
        auto& mine = as<MyPostSearchViewController>(screen);
        mine.searchField()->setText(keyword);
        mine.searchButtonClicked();
    }
}

std::shared_ptr<SpeRefreshAndLoadViewController> openPostList(test::CircleFixture&) {
    auto list = ui::make<CircleSecondViewController>();
    list->topicID = "7";
    list->topicTitle = "亲子阅读";
    return list;
}

std::vector<std::string> postIds(SpeRefreshAndLoadViewController& screen) {
    return idsOf(as<CircleSecondViewController>(screen).posts(), [](const auto& p) { return p->topicID; });
}

// The post list once its label strip and sort button are up: they come with the labels' reply, which may
// land after the first page.
CircleSecondViewController& postListWithStrip(SpeRefreshAndLoadViewController& screen) {
    auto& list = as<CircleSecondViewController>(screen);
    // EXPECT rather than ASSERT, as ASSERT can only be used in functions returning void.
    EXPECT_TRUE(os::RunLoop::main().runUntil([&] { return list.topView() && list.moreBtn(); }, 10.0));
    return list;
}

// The two post list entries differ only in how they switch: one picks another tab, the other
// another sort order. Both stay on getCards, so the pages counted for that command run on across
// the switch.
std::vector<PagedScreen> pagedScreens() {
    return {
        {"CircleList", "getTopicGroup",
         [](test::CircleFixture&) {
             return std::dynamic_pointer_cast<SpeRefreshAndLoadViewController>(
                 ui::ClassRegistry::shared().createController("TopicCircleMainViewController"));
         },
         pullDown,
         [](SpeRefreshAndLoadViewController& s) {
             return idsOf(as<TopicCircleMainViewController>(s).circles(), [](const auto& c) { return c.topicID; });
         },
         nullptr},
        {"PostList", "getCards", openPostList, pullDown, postIds,
         [](SpeRefreshAndLoadViewController& s) {
             auto& list = postListWithStrip(s);
             auto tab = std::dynamic_pointer_cast<ui::Button>(
                 list.topView()->viewWithTag(CircleSecondViewController::kFirstTabTag + 1));
             list.tipButtonClicked(*tab);
             return std::string("getCards");
         }},
        {"PostListOrder", "getCards", openPostList, pullDown, postIds,
         [](SpeRefreshAndLoadViewController& s) {
             auto& list = postListWithStrip(s);
             // Opens the options first, then picks the one after the first, in the order a person
             // would tap.
             list.moreBtnSelected();
             auto newestReplies = std::dynamic_pointer_cast<ui::Button>(
                 list.moreView()->viewWithTag(CircleSecondViewController::kFirstOptionTag + 1));
             list.moreButtonClicked(*newestReplies);
             return std::string("getCards");
         }},
        {"CircleSearch", "getCards",
         [](test::CircleFixture&) {
             auto search = ui::make<CircleSearchViewController>();
             search->topicID = "7";
             return std::static_pointer_cast<SpeRefreshAndLoadViewController>(search);
         },
         [](SpeRefreshAndLoadViewController& s) { searchFor(s, "帖"); },
         [](SpeRefreshAndLoadViewController& s) {
             return idsOf(as<CircleSearchViewController>(s).results(), [](const auto& p) { return p->topicID; });
         },
         [](SpeRefreshAndLoadViewController& s) {
             // A keyword other than the one refresh uses, so this counts as a different list
             // although the command stays the same.
             searchFor(s, "子");
             return std::string("getCards");
         }},
        {"PostComments", "getComments",
         [](test::CircleFixture& fixture) {
             // Registered before the screen exists, so the detail reply is in place whenever the
             // screen asks for it.
             fixture.servers.gateway.onCommand("getCardDetail", [](const test::ServerCall&) {
                 return test::ServerReply::encrypted({{"result", "1"}, {"name", "帖子"}, {"permit_comment", 1}});
             });
             auto detail = ui::make<PostDetailViewController>();
             detail->card_id = "card-1";
             return std::static_pointer_cast<SpeRefreshAndLoadViewController>(detail);
         },
         pullDown,
         [](SpeRefreshAndLoadViewController& s) {
             return idsOf(as<PostDetailViewController>(s).comments(), [](const auto& c) { return c->commentID; });
         },
         nullptr},
        {"MyPosts", "getMyCards",
         [](test::CircleFixture&) {
             auto mine = ui::make<MyPostViewController>();
             mine->topicID = "7";
             return std::static_pointer_cast<SpeRefreshAndLoadViewController>(mine);
         },
         pullDown,
         [](SpeRefreshAndLoadViewController& s) {
             auto& mine = as<MyPostViewController>(s);
             // Follows the selected tab: after the switch to the replies the same callback reads
             // reply ids, and the tests need not know which list is up.
             return mine.index() == 0 ? idsOf(mine.myPostArray(), [](const auto& p) { return p->cardID; })
                                      : idsOf(mine.myReplyArray(), [](const auto& r) { return r->replyID; });
         },
         [](SpeRefreshAndLoadViewController& s) {
             auto& mine = as<MyPostViewController>(s);
             auto tab = std::dynamic_pointer_cast<ui::Button>(mine.view()->viewWithTag(MyPostViewController::kRepliesTag));
             mine.TopButtonClicked(*tab);
             // The only switch that moves to a different command; page requests after it no longer
             // appear in pages().
             return std::string("getMyReplyCards");
         }},
        {"MyPostSearch", "getMyCards",
         [](test::CircleFixture&) {
             auto search = ui::make<MyPostSearchViewController>();
             search->type = "1";
             return std::static_pointer_cast<SpeRefreshAndLoadViewController>(search);
         },
         [](SpeRefreshAndLoadViewController& s) { searchFor(s, "帖"); },
         [](SpeRefreshAndLoadViewController& s) {
             return idsOf(as<MyPostSearchViewController>(s).myPostArray(), [](const auto& p) { return p->cardID; });
         },
         [](SpeRefreshAndLoadViewController& s) {
             searchFor(s, "子");
             return std::string("getMyCards");
         }},
    };
}

// Both ends are included: numbered(1, 3) gives "1", "2", "3". A first above last gives an empty
// list.
std::vector<std::string> numbered(int first, int last) {
    std::vector<std::string> ids;
    for (int n = first; n <= last; ++n) {
        ids.push_back(std::to_string(n));
    }
    return ids;
}

class CirclePagingTest : public test::CircleFixture, public ::testing::WithParamInterface<PagedScreen> {
  protected:
    void SetUp() override {
        CircleFixture::SetUp();
        // Covers the commands reached by a switch as well as those the screens open with. With 35
        // items, pages 1 to 3 bring ten each and page 4 the remaining five.
        for (const char* command : {"getTopicGroup", "getCards", "getComments", "getMyCards", "getMyReplyCards"}) {
            circles.serve(command, 35, [](int n) {
                return nlohmann::json{{"id", n}, {"name", "第" + std::to_string(n)}, {"content", "内容"}};
            });
        }
        // The post list builds its label strip from this reply, and postListWithStrip waits for
        // that strip before a switch.
        answer("getLabels", {{"result", "1"}, {"data", {{{"name", "数学"}}}}});
    }

    // The screen on the stack, its first page shown.
    std::shared_ptr<SpeRefreshAndLoadViewController> openWithFirstPage() {
        const auto& paged = GetParam();
        auto screen = paged.open(*this);
        EXPECT_TRUE(screen) << "the screen is made";
        show(screen);
        // A screen with a header loads its first page by itself when shown; one without it is a
        // search, which shows nothing until asked.
        if (!screen->tableView()->_header()) {
            paged.refresh(*screen);
        }
        EXPECT_TRUE(waitUntil([&] { return paged.ids(*screen) == numbered(1, 10); })) << driver->dump();
        // The rows can be in before the indicators have stopped. Waiting for both keeps a
        // following pull-up from meeting a refresh that is still running.
        EXPECT_TRUE(waitUntil([&] { return atRest(*screen); }));
        return screen;
    }
    static bool atRest(SpeRefreshAndLoadViewController& screen) {
        const auto& header = screen.tableView()->_header();
        const auto& footer = screen.tableView()->_footer();
        // A table without a header or footer counts as at rest on that side, which lets search
        // screens use the same check.
        return (!header || !header->isRefreshing()) && (!footer || !footer->isRefreshing());
    }
    // No request of the screen is waiting for its reply: no spinner and no indicator turning.
    static bool answered(SpeRefreshAndLoadViewController& screen) {
        const auto hud = ui::ProgressHUD::forView(screen.view());
        // A HUD in another mode, such as one showing a text, does not count as waiting.
        return atRest(screen) && (!hud || hud->mode() != ui::HUDMode::Indeterminate);
    }
    void pullUp(SpeRefreshAndLoadViewController& screen) {
        screen.tableView()->_footer()->beginRefreshing();
    }
    // Page numbers in the order asked, since the start of the test. They add up over several
    // screens opened in one test, so such tests compare with a count taken beforehand.
    std::vector<std::string> pages() const { return circles.pagesAsked(GetParam().command); }
};

TEST_P(CirclePagingTest, PagesFollowEachOtherAndAShortPageAddsWhatItHolds) {
    auto screen = openWithFirstPage();
    // Each pull-up waits for the previous page to land, so the requests cannot overlap and the
    // order 1, 2, 3, 4 is exact.
    pullUp(*screen);
    ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 20); }));
    pullUp(*screen);
    ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 30); }));
    pullUp(*screen);
    ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 35); }));
    ASSERT_TRUE(waitUntil([&] { return atRest(*screen); }));
    EXPECT_EQ(pages(), (std::vector<std::string>{"1", "2", "3", "4"}));
    // Summed over all sections, so it holds however a screen divides its rows.
    int rows = 0;
    for (int section = 0; section < screen->tableView()->numberOfSections(); ++section) {
        rows += screen->tableView()->numberOfRows(section);
    }
    EXPECT_EQ(rows, 35) << "the table counts the list it shows";
}

TEST_P(CirclePagingTest, ARefusedOrFailedLoadMoreIsAskedForAgainAndEndsItsIndicator) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "failed");
        auto screen = openWithFirstPage();
        // Taken anew each round: the first round leaves "1", "2", "2" behind, so the second starts
        // from four requests after opening its own screen.
        const auto before = pages().size();
        refused ? circles.refuse(GetParam().command, 2) : circles.fail(GetParam().command, 2);
        pullUp(*screen);
        // The request count alone would be met before the reply is handled; the indicators
        // stopping shows that the screen has dealt with it.
        ASSERT_TRUE(waitUntil([&] { return pages().size() == before + 1 && atRest(*screen); }));
        EXPECT_EQ(GetParam().ids(*screen), numbered(1, 10));
        if (const auto counted = nPageOf(*screen)) {
            EXPECT_EQ(*counted, 1) << "a page that did not land is not counted";
        }
        circles.serveAgain(GetParam().command, 2);
        pullUp(*screen);
        ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 20); }));
        // Had the page that did not land been counted, the retry would have asked for "3" and left
        // out items 11 to 20.
        EXPECT_EQ(pages().back(), "2") << "no page is skipped";
        if (const auto counted = nPageOf(*screen)) {
            EXPECT_EQ(*counted, 2);
        }
        // Back to the plain home screen, so the next round opens a new screen with no pages
        // loaded.
        navigation->popToRootViewController(false);
        driver->runPending();
    }
}

TEST_P(CirclePagingTest, AFailedRefreshKeepsTheRowsAndTheNextLoadMoreContinuesThem) {
    auto screen = openWithFirstPage();
    pullUp(*screen);
    ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 20); }));
    // Set only after two pages have landed, so the failure hits the refresh and not the opening
    // load.
    circles.fail(GetParam().command, 1);
    const auto before = pages().size();
    GetParam().refresh(*screen);
    // Having a header separates the two behaviours: a pulled list keeps its rows through a failed
    // refresh, while a search has already given up its old results.
    if (screen->tableView()->_header()) {
        ASSERT_TRUE(waitUntil([&] { return pages().size() == before + 1 && atRest(*screen); }));
        ASSERT_TRUE(waitForEveryReply()) << "a pull-up while the refresh is out waits for it";
        EXPECT_EQ(GetParam().ids(*screen), numbered(1, 20)) << "the rows stay until a page 1 is accepted";
        pullUp(*screen);
        // Items 21 to 30 are page 3, so the failed refresh did not set the paging back to the
        // start.
        ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 30); }));
    } else {
        // A search starts a new result list; its failed first page leaves nothing to continue.
        ASSERT_TRUE(waitUntil([&] { return pages().size() == before + 1 && atRest(*screen); }));
        EXPECT_TRUE(GetParam().ids(*screen).empty());
    }
    circles.serveAgain(GetParam().command, 1);
    // From either branch, thirty rows or none, the list must end at exactly ten.
    GetParam().refresh(*screen);
    ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 10); }))
        << "an accepted page 1 replaces the list";
}

TEST_P(CirclePagingTest, ALoadMoreOvertakenByARefreshIsDropped) {
    auto screen = openWithFirstPage();
    // Page 2 is held at the server until the gate is opened, which lets the refresh finish ahead
    // of it.
    auto late = circles.hold(GetParam().command, 2);
    pullUp(*screen);
    ASSERT_TRUE(waitUntil([&] { return pages().size() == 2; }));
    GetParam().refresh(*screen);
    // The rows read 1 to 10 both before and after the refresh, so only the third request shows
    // that it went out. Being at rest here also means the footer stopped while page 2 was still
    // held.
    ASSERT_TRUE(waitUntil([&] { return pages().size() == 3 && atRest(*screen); }));
    ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 10); }));
    late->open();
    ASSERT_TRUE(waitForEveryReply());
    // The next page goes out after the late one; once it is in, the late one has had its turn.
    pullUp(*screen);
    // Waits for at least 20 rows, not exactly 20: if the late page landed too, the list would hold
    // 11 to 20 twice, and the comparison below would report it instead of the wait timing out.
    ASSERT_TRUE(waitUntil([&] { return pages().size() == 4 && GetParam().ids(*screen).size() >= 20; }));
    driver->advance(0.1);
    EXPECT_EQ(GetParam().ids(*screen), numbered(1, 20)) << "page 2 shows once";
}

TEST_P(CirclePagingTest, AReplyForTheListShownBeforeASwitchDoesNotLand) {
    if (!GetParam().switchList) {
        GTEST_SKIP() << "nothing to switch on this screen";
    }
    auto screen = openWithFirstPage();
    // This page belongs to the list shown before the switch. Both lists number their items alike,
    // so a late landing would show as repeated ids.
    auto late = circles.hold(GetParam().command, 2);
    pullUp(*screen);
    ASSERT_TRUE(waitUntil([&] { return pages().size() == 2; }));
    const std::string otherCommand = GetParam().switchList(*screen);
    ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 10) && atRest(*screen); }));
    // Counts calls of every command, since the switch may have moved the screen to another one.
    const auto asked = servers.gateway.callCount();
    late->open();
    // No wait between opening the gate and this pull-up, so the old list's page 2 and the new
    // list's page 2 may arrive in either order.
    pullUp(*screen);
    ASSERT_TRUE(waitUntil([&] { return servers.gateway.callCount() > asked && atRest(*screen); }));
    ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen).size() >= 20; }));
    driver->advance(0.1);
    // Without this the exact comparison could pass merely because the late reply had not been
    // handled yet.
    ASSERT_TRUE(waitForEveryReply()) << "the old list's late page is handled too";
    EXPECT_EQ(GetParam().ids(*screen), numbered(1, 20)) << "only the new list's pages, each once";
    EXPECT_EQ(circles.pagesAsked(otherCommand).back(), "2");
}

TEST_P(CirclePagingTest, ASwitchDropsTheRowsAtOnceAndARefusedFirstPageIsAskedForAgain) {
    if (!GetParam().switchList) {
        GTEST_SKIP() << "nothing to switch on this screen";
    }
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "failed");
        auto screen = openWithFirstPage();
        // Whichever list the switch shows, its first page does not come.
        for (const char* command : {"getCards", "getMyCards", "getMyReplyCards"}) {
            // Set before the switch, because the switch itself sends the request for page 1.
            refused ? circles.refuse(command, 1) : circles.fail(command, 1);
        }
        const auto asked = servers.gateway.callCount();
        const std::string otherCommand = GetParam().switchList(*screen);
        // Checked with no wait after the switch: the rows must go with the tap, not with the
        // reply.
        EXPECT_TRUE(GetParam().ids(*screen).empty()) << "the rows of what was shown go at once";
        EXPECT_EQ(screen->tableView()->numberOfRows(0), 0);
        // Uses answered() and not atRest(), since a first page asked for by a switch may show a
        // HUD while the header and footer stay still.
        ASSERT_TRUE(waitUntil([&] { return servers.gateway.callCount() > asked && answered(*screen); }));
        EXPECT_TRUE(GetParam().ids(*screen).empty()) << "and stay gone when the new first page does not come";

        circles.serveAgain(otherCommand, 1);
        // The failed first page is already in this count, so exactly one more request is expected
        // from the pull-up.
        const auto pagesBefore = circles.pagesAsked(otherCommand).size();
        pullUp(*screen);
        ASSERT_TRUE(waitUntil([&] { return GetParam().ids(*screen) == numbered(1, 10) && atRest(*screen); }));
        const auto pagesAfter = circles.pagesAsked(otherCommand);
        ASSERT_EQ(pagesAfter.size(), pagesBefore + 1);
        // Asking for "2" here would mean the first page that never landed had been counted.
        EXPECT_EQ(pagesAfter.back(), "1") << "the pull-up asks the new list's first page";

        // The next round opens with the entry's own command, which may not be the one restored
        // above: MyPosts switches to getMyReplyCards but opens with getMyCards.
        for (const char* command : {"getCards", "getMyCards", "getMyReplyCards"}) {
            circles.serveAgain(command, 1);
        }
        navigation->popToRootViewController(false);
        driver->runPending();
    }
}

// Runs every test once per entry, with the entry's name as suffix. Entries without a switch,
// CircleList and PostComments, skip the two switch tests.
INSTANTIATE_TEST_SUITE_P(TopicCircles, CirclePagingTest, ::testing::ValuesIn(pagedScreens()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lumesca
