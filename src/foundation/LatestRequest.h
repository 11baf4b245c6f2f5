#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/InFlight.h"

namespace lumesca {

// The latest request of one list, section or detail. Every request asks for a ticket; asking anew makes
// every earlier ticket stale, and a reply whose ticket is stale is dropped. A next page's ticket names the
// row count it was asked after, and is appended only while the list still ends there: a row removed or a
// list reloaded meanwhile makes it stale too.
//
// A first page (a pull-down, a new search, a switch) is out from `ask()` until its reply reaches a handler
// bound to its ticket, or every copy of the ticket is gone (its reply was dropped). Meanwhile no next page
// is given a ticket: a pull-up can never make stale the refresh the person asked for last, and the footer
// waits for that first page instead.
//
// Keep one as a member of the screen that owns the list; a callback takes its ticket through `bind`.
// Main thread only.
class LatestRequest {
  public:
    class Ticket {
      public:
        // Whether no request of the list has been asked since this one (and the list was not let go).
        bool isLatest() const {
            const auto latest = latest_.lock();
            return latest && *latest == serial_;
        }
        // For a next page: whether it is the latest and the list still has the rows it was asked after.
        bool continues(std::size_t rowsShown) const {
            return isLatest() && (!after_ || *after_ == rowsShown);
        }

        // `handler(owner, args...)` wrapped so that it runs only while `owner` lives and this ticket is the
        // latest; a reply that does not run it is dropped. Either way a first page has landed once the
        // wrapper is called. Bind each of a request's callbacks (its success and its failure) this way.
        template <typename Owner, typename Handler>
        auto bind(std::weak_ptr<Owner> owner, Handler handler) const {
            return bindWhile(std::move(owner), [ticket = withoutLanding()] { return ticket.isLatest(); },
                             std::move(handler));
        }
        template <typename Owner, typename Handler>
        auto bind(const std::shared_ptr<Owner>& owner, Handler handler) const {
            return bind(std::weak_ptr<Owner>(owner), std::move(handler));
        }
        // As `bind`, but the handler runs for every reply while `owner` lives, latest or not: for an owner
        // that decides itself what a reply is still good for (a paged list that also knows its removals).
        template <typename Owner, typename Handler>
        auto bindEveryReply(std::weak_ptr<Owner> owner, Handler handler) const {
            return bindWhile(std::move(owner), [] { return true; }, std::move(handler));
        }

      private:
        friend class LatestRequest;

        // The handler runs while `owner` lives and `wanted()` holds; either way a first page has landed.
        template <typename Owner, typename Wanted, typename Handler>
        auto bindWhile(std::weak_ptr<Owner> owner, Wanted wanted, Handler handler) const {
            return bindToLivingOwner(
                std::move(owner),
                [landing = landing_] {
                    if (landing) {
                        landing->end();
                    }
                },
                std::move(wanted), std::move(handler));
        }

        Ticket(std::weak_ptr<const std::uint64_t> latest, std::uint64_t serial,
               std::optional<std::size_t> after, std::optional<InFlight::Handle> landing)
            : latest_(std::move(latest)), serial_(serial), after_(after), landing_(std::move(landing)) {}

        // A copy that only checks, so that holding it keeps no first page out.
        Ticket withoutLanding() const { return Ticket(latest_, serial_, after_, std::nullopt); }

        std::weak_ptr<const std::uint64_t> latest_;
        std::uint64_t serial_;
        std::optional<std::size_t> after_;
        std::optional<InFlight::Handle> landing_;  // a first page's alone
    };

    LatestRequest() = default;
    LatestRequest(const LatestRequest&) = delete;
    LatestRequest& operator=(const LatestRequest&) = delete;

    // A request that replaces what the list shows (a first page, a reload, a switch, a detail).
    Ticket ask() { return Ticket(latest_, ++*latest_, std::nullopt, firstPages_.begin()); }
    // A next page, asked after the `rowsShown` rows the list ends with; none while a first page is out (the
    // footer waits for it: the first page is what the person asked for last).
    std::optional<Ticket> askAfter(std::size_t rowsShown) {
        if (firstPageOut()) {
            return std::nullopt;
        }
        return Ticket(latest_, ++*latest_, rowsShown, std::nullopt);
    }
    // The first page when `fromTop`, else the next page after the `rowsShown` rows (which waits as above).
    std::optional<Ticket> askPage(bool fromTop, std::size_t rowsShown) {
        if (fromTop) {
            return ask();
        }
        return askAfter(rowsShown);
    }
    // Whether a first page is on its way.
    bool firstPageOut() const { return firstPages_.isOut(); }
    // Every reply on its way is stale from now on (the list was switched away or emptied).
    void dropAll() {
        ++*latest_;
        firstPages_.forget();
    }

  private:
    const std::shared_ptr<std::uint64_t> latest_ = std::make_shared<std::uint64_t>(0);
    InFlight firstPages_;
};

}  // namespace lumesca
