#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/PagedList.h"

namespace lumesca {
namespace {

using Rows = std::vector<std::string>;

// A list screen over rows that are their own ids, three a page, keyed by a search text; its handlers write
// what happened so a test sees whether a reply landed or was dropped. With a `server`, a pull-up that added
// nothing asks it the following page at once, as a list screen does.
struct PagedScreen final : std::enable_shared_from_this<PagedScreen>, PagedListOwner {
    PagedList<std::string> list{3, [](const std::string& row) { return row; }, "a"};
    std::vector<std::string> heard;
    std::function<Rows(int number)> server;

    void askFollowingPage() override {
        heard.push_back("following");
        const auto next = list.ask(false);
        ASSERT_TRUE(next);
        ASSERT_TRUE(server) << "a page added nothing with no server to ask";
        success (*next)(server(next->number()));
    }

    // The bound success of a page: its rows land.
    std::function<void(const Rows&)> success(const PagedList<std::string>::Page& page) {
        return page.bind(
            weak_from_this(),
            [page](PagedScreen& screen, const Rows& rows) {
                screen.list.land(page, rows);
                screen.heard.push_back("landed");
            },
            [](PagedScreen& screen) { screen.heard.push_back("dropped"); });
    }
    std::function<void()> failure(const PagedList<std::string>::Page& page) {
        return page.bind(
            weak_from_this(), [](PagedScreen& screen) { screen.heard.push_back("failed"); },
            [](PagedScreen& screen) { screen.heard.push_back("dropped"); });
    }
    void showPage(bool fromTop, const Rows& rows) {
        const auto page = list.ask(fromTop);
        ASSERT_TRUE(page);
        success (*page)(rows);
    }
};

std::shared_ptr<PagedScreen> screenShowing(const Rows& firstPage) {
    auto screen = std::make_shared<PagedScreen>();
    screen->showPage(true, firstPage);
    return screen;
}

TEST(PagedListTest, PagesGoOnWhereTheServersRowsEnd) {
    const auto screen = screenShowing({"r1", "r2", "r3"});
    const auto next = screen->list.ask(false);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->isFirst());
    EXPECT_EQ(next->number(), 2);
    EXPECT_EQ(next->numberText(), "2");
    EXPECT_EQ(next->afterId(), "r3") << "for a list paged by its last row";
    screen->success (*next)(Rows{"r4", "r5"});
    EXPECT_EQ(screen->list.rows(), (Rows{"r1", "r2", "r3", "r4", "r5"}));
    EXPECT_TRUE(screen->list.atEnd()) << "a short page ends the list";
    EXPECT_EQ(screen->list.nextPageNumber(), 3) << "a short page counts as a page";
    screen->showPage(false, {"r7", "r8", "r9"});
    EXPECT_EQ(screen->list.rows(), (Rows{"r1", "r2", "r3", "r4", "r5", "r7", "r8", "r9"}));
    EXPECT_FALSE(screen->list.atEnd());
}

// A list whose server numbers its pages itself (pages of no known size, a first batch that came with
// another reply) asks the page the server named, whatever the rows held, and is never at its end for a
// short page then; a page landed without a number still counts by the rows.
TEST(PagedListTest, APageNumberedByTheServerIsTheOneAskedNext) {
    struct Case {
        const char* name;
        std::vector<std::pair<Rows, std::optional<int>>> pages;  // landed in order, the first from the top
        int nextNumber;
        bool atEnd;
    };
    const std::vector<Case> cases = {
        {"a short first batch still followed by page 2", {{{"r1"}, 2}}, 2, false},
        {"pages counted from 0: the first names page 1", {{{"r1", "r2"}, 1}}, 1, false},
        {"the next page of a list counted from 0", {{{"r1", "r2"}, 1}, {{"r3"}, 2}}, 2, false},
        {"an empty page numbered by the server", {{{}, 4}}, 4, false},
        {"a page after a numbered one counts by its rows", {{{"r1"}, 2}, {{"r2"}, std::nullopt}}, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<PagedScreen>();
        EXPECT_FALSE(screen->list.hasLanded());
        bool fromTop = true;
        for (const auto& [rows, followedBy] : c.pages) {
            const auto page = screen->list.ask(fromTop);
            ASSERT_TRUE(page);
            EXPECT_TRUE(screen->list.land(*page, rows, followedBy));
            fromTop = false;
        }
        EXPECT_TRUE(screen->list.hasLanded());
        EXPECT_EQ(screen->list.nextPageNumber(), c.nextNumber);
        EXPECT_EQ(screen->list.atEnd(), c.atEnd);
        const auto next = screen->list.ask(false);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->number(), c.nextNumber);
        screen->list.switchTo("b");
        EXPECT_FALSE(screen->list.hasLanded()) << "a switch starts the numbering over";
    }
}

// Whichever way a switch's first page ends without rows, the list is the new key's, empty, and the next
// pull-up asks that key's first page: never a page of one key under the rows of another.
TEST(PagedListTest, ASwitchWhoseFirstPageFailsLeavesOnlyTheNewKey) {
    struct Ending {
        const char* name;
        std::function<void(PagedScreen&, const PagedList<std::string>::Page&)> end;
    };
    const std::vector<Ending> endings = {
        {"failed", [](PagedScreen& screen, const auto& page) { screen.failure(page)(); }},
        {"refused", [](PagedScreen& screen,
                       const auto& page) { page.bind(screen.weak_from_this(), [](PagedScreen&) {})(); }},
        {"dropped on its way", [](PagedScreen&, const auto&) {}},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        const auto screen = screenShowing({"a1", "a2", "a3"});
        const auto oldNext = screen->list.ask(false);
        ASSERT_TRUE(oldNext);
        EXPECT_TRUE(screen->list.switchTo("b"));
        EXPECT_TRUE(screen->list.rows().empty()) << "the old key's rows go with the switch";
        auto first = screen->list.ask(true);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->key(), "b");
        ending.end(*screen, *first);
        first.reset();  // its request is over: nothing holds it any more
        screen->success (*oldNext)(Rows{"a4", "a5", "a6"});
        EXPECT_TRUE(screen->list.rows().empty()) << "the old key's page came late";

        const auto pullUp = screen->list.ask(false);
        ASSERT_TRUE(pullUp) << "the failed first page no longer holds the footer";
        EXPECT_TRUE(pullUp->isFirst());
        EXPECT_EQ(pullUp->number(), 1);
        EXPECT_EQ(pullUp->key(), "b");
        screen->success (*pullUp)(Rows{"b1", "b2", "b3"});
        EXPECT_EQ(screen->list.rows(), (Rows{"b1", "b2", "b3"}));
    }
    const auto screen = screenShowing({"a1"});
    EXPECT_FALSE(screen->list.switchTo("a")) << "the key shown: nothing to switch";
    EXPECT_EQ(screen->list.rows(), Rows{"a1"});
}

// What arrives on top pushes the server's pages down: the next page then begins with rows already shown.
TEST(PagedListTest, AnArrivalNeverShowsARowTwice) {
    {
        SCOPED_TRACE("arrived on the server only");
        const auto screen = screenShowing({"m9", "m8", "m7"});
        screen->showPage(false, {"m7", "m6", "m5"});
        EXPECT_EQ(screen->list.rows(), (Rows{"m9", "m8", "m7", "m6", "m5"}));
    }
    {
        SCOPED_TRACE("arrived on the phone too");
        const auto screen = screenShowing({"m9", "m8", "m7"});
        EXPECT_TRUE(screen->list.arrive("m10"));
        EXPECT_FALSE(screen->list.arrive("m10")) << "told twice";
        EXPECT_EQ(screen->list.nextPageNumber(), 2);
        screen->showPage(false, {"m7", "m6", "m5"});
        screen->showPage(false, {"m6", "m5", "m4"});
        EXPECT_EQ(screen->list.rows(), (Rows{"m10", "m9", "m8", "m7", "m6", "m5", "m4"}));
    }
    {
        SCOPED_TRACE("arrived while a pull-down was out");
        const auto screen = screenShowing({"m9", "m8", "m7"});
        const auto refresh = screen->list.ask(true);
        screen->list.arrive("m10");
        screen->list.arrive("m11");
        screen->success (*refresh)(Rows{"m10", "m9", "m8"});
        EXPECT_EQ(screen->list.rows(), (Rows{"m11", "m10", "m9", "m8"}))
            << "the page answered before m11 came";
    }
    {
        SCOPED_TRACE("one page repeats a row");
        const auto screen = screenShowing({"m9", "m9", "m8"});
        EXPECT_EQ(screen->list.rows(), (Rows{"m9", "m8"}));
    }
}

TEST(PagedListTest, ARemovalIsNotUndoneByAPageOnItsWay) {
    {
        SCOPED_TRACE("a pull-down asked before the removal");
        const auto screen = screenShowing({"d1", "d2", "d3"});
        const auto refresh = screen->list.ask(true);
        EXPECT_TRUE(screen->list.remove("d2"));
        EXPECT_EQ(screen->list.rows(), (Rows{"d1", "d3"}));
        screen->success (*refresh)(Rows{"d1", "d2", "d3"});
        EXPECT_EQ(screen->list.rows(), (Rows{"d1", "d3"}));
        EXPECT_EQ(screen->heard.back(), "landed");
    }
    {
        SCOPED_TRACE("a removal of a row not shown yet");
        const auto screen = screenShowing({"d1", "d2", "d3"});
        const auto refresh = screen->list.ask(true);
        EXPECT_FALSE(screen->list.remove("d4"));
        screen->success (*refresh)(Rows{"d1", "d4", "d5"});
        EXPECT_EQ(screen->list.rows(), (Rows{"d1", "d5"}));
    }
    {
        SCOPED_TRACE("a pull-up asked before the removal");
        const auto screen = screenShowing({"d1", "d2", "d3"});
        const auto next = screen->list.ask(false);
        screen->list.remove("d1");
        screen->success (*next)(Rows{"d5", "d6", "d7"});
        EXPECT_EQ(screen->heard.back(), "dropped")
            << "asked where the rows ended before: d4 would be skipped";
        EXPECT_EQ(screen->list.rows(), (Rows{"d2", "d3"}));
        const auto again = screen->list.ask(false);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->number(), 1) << "the server's list moved up by one";
        screen->success (*again)(Rows{"d2", "d3", "d4"});
        EXPECT_EQ(screen->list.rows(), (Rows{"d2", "d3", "d4"}));
    }
}

// A removal moves the next page back one, so the page asked again repeats rows the list shows; anything that
// arrived on top of the server's list meanwhile stands before them in that page. It is left for a pull-down
// to show on top: the list keeps the server's order, and each pull-up goes on to older rows, asking the
// following page at once when the page asked again adds nothing.
TEST(PagedListTest, APageAskedAgainAfterARemovalAddsOnlyWhatFollowsTheLastRow) {
    struct Case {
        const char* name;
        Rows shownPages;      // landed three at a time, the first from the top
        std::string removed;  // the person deletes it, the server takes it
        Rows arrivals;        // then these head the server's list
        Rows afterOnePull;
        Rows afterTwoPulls;
    };
    const std::vector<Case> cases = {
        {"a removal, then an arrival", {"r1", "r2", "r3", "r4", "r5", "r6"}, "r2", {"a1"},
         {"r1", "r3", "r4", "r5", "r6", "r7", "r8", "r9"},
         {"r1", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12"}},
        {"the last row removed, then an arrival", {"r1", "r2", "r3"}, "r3", {"a1"},
         {"r1", "r2", "r4", "r5", "r6"}, {"r1", "r2", "r4", "r5", "r6", "r7", "r8", "r9"}},
        {"the first row removed, then two arrivals", {"r1", "r2", "r3"}, "r1", {"a2", "a1"},
         {"r2", "r3", "r4", "r5"}, {"r2", "r3", "r4", "r5", "r6", "r7", "r8"}},
        {"a removal alone", {"r1", "r2", "r3", "r4", "r5", "r6"}, "r1", {},
         {"r2", "r3", "r4", "r5", "r6", "r7"}, {"r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rows server;
        for (int n = 1; n <= 12; ++n) {
            server.push_back("r" + std::to_string(n));
        }
        const auto pageOf = [&server](int number) {
            const auto start = std::min(server.size(), static_cast<std::size_t>(number - 1) * 3);
            const auto end = std::min(server.size(), start + 3);
            return Rows(server.begin() + static_cast<std::ptrdiff_t>(start),
                        server.begin() + static_cast<std::ptrdiff_t>(end));
        };
        const auto screen = std::make_shared<PagedScreen>();
        screen->server = pageOf;
        for (std::size_t landed = 0; landed < c.shownPages.size(); landed += 3) {
            const auto page = screen->list.ask(landed == 0);
            ASSERT_TRUE(page);
            screen->success (*page)(pageOf(page->number()));
        }
        ASSERT_EQ(screen->list.rows(), c.shownPages);
        std::erase(server, c.removed);
        EXPECT_TRUE(screen->list.remove(c.removed));
        server.insert(server.begin(), c.arrivals.begin(), c.arrivals.end());
        for (const auto& expected : {c.afterOnePull, c.afterTwoPulls}) {
            const auto next = screen->list.ask(false);
            ASSERT_TRUE(next);
            screen->success (*next)(pageOf(next->number()));
            EXPECT_EQ(screen->list.rows(), expected);
            EXPECT_FALSE(screen->list.wantsFollowingPage());
        }
        const auto refresh = screen->list.ask(true);
        screen->success (*refresh)(pageOf(1));
        EXPECT_EQ(screen->list.rows(), pageOf(1)) << "the pull-down shows the arrivals on top";
    }
}

// A pull-up goes on past pages that only repeat rows shown, and no further than it must: not past a page that
// added rows, not past the end, not for a first page, and not for ever when the server repeats one page
// whatever is asked.
TEST(PagedListTest, APullUpGoesOnPastPagesThatAddNothing) {
    const struct {
        const char* name;
        std::function<Rows(int number)> server;
        Rows rows;
        int following;  // pages asked by the list itself
    } cases[] = {
        {"a page that repeats the rows shown, then new rows",
         [](int number) { return number <= 2 ? Rows{"r1", "r2", "r3"} : Rows{"r4", "r5", "r6"}; },
         {"r1", "r2", "r3", "r4", "r5", "r6"}, 1},
        {"a repeated page that ends the list", [](int number) { return number == 1 ? Rows{"r1", "r2", "r3"} : Rows{"r3"}; },
         {"r1", "r2", "r3"}, 0},
        {"an empty page", [](int number) { return number == 1 ? Rows{"r1", "r2", "r3"} : Rows{}; },
         {"r1", "r2", "r3"}, 0},
        {"a server that repeats one page for ever", [](int) { return Rows{"r1", "r2", "r3"}; }, {"r1", "r2", "r3"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto screen = screenShowing({"r1", "r2", "r3"});
        EXPECT_FALSE(screen->list.wantsFollowingPage()) << "a first page asks for nothing more";
        screen->server = c.server;
        const auto next = screen->list.ask(false);
        ASSERT_TRUE(next);
        screen->success (*next)(c.server(next->number()));
        EXPECT_EQ(screen->list.rows(), c.rows);
        EXPECT_EQ(std::count(screen->heard.begin(), screen->heard.end(), "following"), c.following);
        EXPECT_FALSE(screen->list.wantsFollowingPage());
    }
}

TEST(PagedListTest, OnlyTheLatestRequestLands) {
    const auto screen = screenShowing({"r1", "r2", "r3"});
    const auto next = screen->list.ask(false);
    const auto refresh = screen->list.ask(true);
    EXPECT_FALSE(next->isCurrent());
    EXPECT_FALSE(screen->list.ask(false)) << "no next page while a first page is out";
    screen->success (*next)(Rows{"r4", "r5", "r6"});
    EXPECT_EQ(screen->heard.back(), "dropped");
    EXPECT_FALSE(screen->list.land(*next, {"r4"}));
    screen->success (*refresh)(Rows{"s1", "s2", "s3"});
    EXPECT_EQ(screen->list.rows(), (Rows{"s1", "s2", "s3"}));
    EXPECT_TRUE(screen->list.ask(false));

    screen->list.startOver();
    EXPECT_TRUE(screen->list.rows().empty());
    EXPECT_EQ(screen->list.key(), "a");
}

// A page's rows made as it lands see the list as it is then: a first page has let go of the rows it replaces
// (a refresh of a long list never holds two), keeping only what arrived on top since it was asked; a next
// page is made beside the rows it follows; a page that no longer lands is never made.
TEST(PagedListTest, APagesRowsAreMadeOnlyWhenItLandsAfterTheRowsItReplacesGo) {
    struct Case {
        const char* name;
        bool fromTop;
        bool arrivalBefore;  // a row arrives on top while the page is out
        bool newerAsk;       // a newer request makes the page stale
        std::optional<Rows> seenWhileMade;
        Rows shown;
    };
    const std::vector<Case> cases{
        {"a refresh", true, false, false, Rows{}, {"s1", "s2", "s3"}},
        {"a refresh with an arrival on top", true, true, false, Rows{}, {"n1", "s1", "s2", "s3"}},
        {"a next page", false, false, false, Rows{"r1", "r2", "r3"}, {"r1", "r2", "r3", "s1", "s2", "s3"}},
        {"a stale refresh", true, false, true, std::nullopt, {"r1", "r2", "r3"}},
        {"a stale next page", false, false, true, std::nullopt, {"r1", "r2", "r3"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto screen = screenShowing({"r1", "r2", "r3"});
        auto& list = screen->list;
        const auto page = list.ask(test.fromTop);
        ASSERT_TRUE(page);
        if (test.arrivalBefore) {
            list.arrive("n1");
        }
        if (test.newerAsk) {
            list.ask(test.fromTop);
        }
        std::optional<Rows> seenWhileMade;
        const bool landed = list.land(*page, [&] {
            seenWhileMade = list.rows();
            return Rows{"s1", "s2", "s3"};
        });
        EXPECT_EQ(landed, !test.newerAsk);
        EXPECT_EQ(seenWhileMade, test.seenWhileMade);
        EXPECT_EQ(list.rows(), test.shown);
    }
}

TEST(PagedListTest, AFirstPageHoldsTheFooterOnlyUntilItsReplyEnds) {
    const auto screen = std::make_shared<PagedScreen>();
    {
        auto failure = screen->failure(*screen->list.ask(true));
        EXPECT_TRUE(screen->list.firstPageOut());
        EXPECT_FALSE(screen->list.ask(false));
    }
    EXPECT_FALSE(screen->list.firstPageOut()) << "its callbacks went unheard: nothing waits for them";
    const auto page = screen->list.ask(true);
    const auto success = screen->success(*page);
    screen->heard.clear();
    auto orphan = std::make_shared<PagedScreen>();
    const auto orphanSuccess = orphan->success(*orphan->list.ask(true));
    orphan.reset();
    orphanSuccess(Rows{"x"});  // its screen closed: nothing runs
    success(Rows{"r1"});
    EXPECT_EQ(screen->heard, Rows{"landed"});
    EXPECT_FALSE(screen->list.firstPageOut());
}

}  // namespace
}  // namespace lumesca
