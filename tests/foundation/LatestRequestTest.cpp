/*
 * Tests the guard that keeps late replies from overwriting a newer list. Asking for a first page
 * or a next page yields a ticket, and a newer request or dropping all requests makes earlier
 * tickets stale. A ticket can be bound to an owner and a handler; the resulting callback runs the
 * handler only while both the owner and the ticket are current. While a first page is out, no next
 * page may be asked, and the tests go through the ways that wait can end.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/LatestRequest.h"

namespace lumesca {
namespace {

// What a list screen keeps: the rows its bound handlers wrote.
struct LatestRequestList {
    std::vector<std::string> shown;
};

using LatestRequestReply = std::function<void(const std::string&)>;

TEST(LatestRequestTest, OnlyTheLatestRequestsReplyApplies) {
    LatestRequest list;
    const auto first = list.ask();
    EXPECT_TRUE(first.isLatest());
    const auto second = list.ask();
    EXPECT_FALSE(first.isLatest()) << "a switch makes the earlier reply stale";
    EXPECT_TRUE(second.isLatest());
    list.dropAll();
    EXPECT_FALSE(second.isLatest());
}

TEST(LatestRequestTest, ANextPageContinuesOnlyTheRowsItWasAskedAfter) {
    LatestRequest list;
    // The ticket remembers the 20 rows it was asked after. It continues the list only if that
    // count still holds and nothing newer was asked.
    const auto more = list.askAfter(20);
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->continues(20));
    EXPECT_FALSE(more->continues(19)) << "a row removed meanwhile";
    const auto refresh = list.ask();
    EXPECT_FALSE(more->continues(20)) << "a pull-down asked while the pull-up was out";
    EXPECT_TRUE(refresh.continues(0)) << "a first page replaces whatever is shown";
}

// The ticket must be able to tell that its list is gone without touching the destroyed object.
TEST(LatestRequestTest, ATicketOutlivingItsListIsStale) {
    std::optional<LatestRequest::Ticket> ticket;
    {
        LatestRequest list;
        ticket = list.ask();
    }
    EXPECT_FALSE(ticket->isLatest());
}

// However a first page's reply ends (handled, failed, dropped on its way, the list let go), the footer's
// next page is asked once it has; until then no pull-up can make the refresh stale.
TEST(LatestRequestTest, ANextPageWaitsUntilTheFirstPageHasLanded) {
    // Each ending gets the request guard and both callbacks, and uses whichever it needs; running
    // either callback is enough to end the wait.
    const std::vector<
        std::pair<std::string, std::function<void(LatestRequest&, std::optional<LatestRequestReply>&,
                                                  std::optional<LatestRequestReply>&)>>>
        endings = {
            {"its reply handled", [](LatestRequest&, auto& success, auto&) { (*success)("page 1"); }},
            {"its failure handled", [](LatestRequest&, auto&, auto& failure) { (*failure)("failed"); }},
            {"its reply dropped before any callback ran",
             [](LatestRequest&, auto& success, auto& failure) {
                 // Both must go: they are the last holders of the request, and dropping them ends
                 // the wait without a reply.
                 success.reset();
                 failure.reset();
             }},
            {"the list emptied", [](LatestRequest& list, auto&, auto&) { list.dropAll(); }},
        };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        LatestRequest pages;
        const auto screen = std::make_shared<LatestRequestList>();
        std::optional<LatestRequestReply> success;
        std::optional<LatestRequestReply> failure;
        {
            // The ticket lives only in this block, so afterwards just the two callbacks keep the
            // request out.
            const auto ticket = pages.ask();
            success = ticket.bind(
                screen, [](LatestRequestList& list, const std::string& row) { list.shown = {row}; });
            failure = ticket.bind(screen, [](LatestRequestList&, const std::string&) {});
        }
        EXPECT_TRUE(pages.firstPageOut());
        EXPECT_FALSE(pages.askAfter(0)) << "a pull-up meanwhile waits";
        end(pages, success, failure);
        EXPECT_FALSE(pages.firstPageOut());
        // One row is shown after the handled reply and none after the other endings; a next page
        // can be asked in either case.
        EXPECT_TRUE(pages.askAfter(screen->shown.size()));
    }
}

TEST(LatestRequestTest, AnEarlierFirstPageLandingLateDoesNotEndTheNewerOnesWait) {
    LatestRequest pages;
    const auto screen = std::make_shared<LatestRequestList>();
    auto slow = std::optional<LatestRequestReply>(
        pages.ask().bind(screen, [](LatestRequestList&, const std::string&) {}));
    // Kept in a variable on purpose: a callback dropped at once would end the newer wait.
    const LatestRequestReply newer = pages.ask().bind(screen, [](LatestRequestList&, const std::string&) {});
    (*slow)("old");
    // Neither running nor releasing the old callback may end the wait, which now belongs to the
    // newer request.
    slow.reset();
    EXPECT_TRUE(pages.firstPageOut()) << "the search asked last is still on its way";
    EXPECT_FALSE(pages.askAfter(0));
}

TEST(LatestRequestTest, ABoundHandlerRunsOnlyForItsLivingOwnerAndTheLatestTicket) {
    LatestRequest pages;
    auto screen = std::make_shared<LatestRequestList>();
    const auto stale = pages.ask().bind(screen, [](LatestRequestList& list, const std::string& row) {
        list.shown.push_back("stale " + row);
    });
    const auto latest = pages.ask().bind(
        screen, [](LatestRequestList& list, const std::string& row) { list.shown.push_back(row); });
    // The later ask made this callback stale, so "a" never reaches the rows.
    stale("a");
    latest("b");
    EXPECT_EQ(screen->shown, std::vector<std::string>{"b"});

    const auto orphan =
        pages.ask().bind(screen, [](LatestRequestList& list, const std::string&) { list.shown.clear(); });
    // Watches the owner without holding it. If the callback held it strongly, the screen would
    // outlive its closing and this would not expire.
    const std::weak_ptr<LatestRequestList> gone = screen;
    screen.reset();
    orphan("c");  // the screen closed: nothing to run on, and nothing may crash
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(pages.firstPageOut()) << "a reply for a closed screen still ends the wait";
}

TEST(LatestRequestTest, AFirstPagesHandlerMayAskTheNextPageAtOnce) {
    LatestRequest pages;
    const auto screen = std::make_shared<LatestRequestList>();
    std::optional<LatestRequest::Ticket> next;
    const auto reply =
        pages.ask().bind(screen, [&pages, &next](LatestRequestList& list, const std::string& row) {
            list.shown = {row};
            // The wait must already be over when the handler runs, or this would return nothing
            // and the list could not fill the screen.
            next = pages.askAfter(list.shown.size());  // a short first page fills the screen
        });
    reply("page 1");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->continues(1));
}

}  // namespace
}  // namespace lumesca
