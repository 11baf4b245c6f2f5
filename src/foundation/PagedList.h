#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/LatestRequest.h"
#include "foundation/PagedListOwner.h"

namespace lumesca {

// One paged list as one value: what it shows (its key: a search, a filter, a grade, a class, a month), the
// rows of that key by id, and where its next page starts on the server.
//
// - The key changes when the person switches (`switchTo`): the rows go at once with every page on its way,
//   so a first page of the new key that fails or is refused leaves the list empty under the new key, and
//   the next pull-up asks that key's first page again. Pages of one key never land under rows of another.
// - Rows and the next page's start change only when a page of the key shown lands (`land`), through the
//   page's own request: only the latest request of the list lands, and no next page is asked while a first
//   page is out (the footer waits for it).
// - A page adds only rows whose ids are not shown, so a row that moved down on the server (something
//   arrived on top) is never listed twice. A row with no id is never taken for one shown.
// - A next page adds only rows that follow, in the server's order, the last row of it the list shows: a
//   page asked again (a removal moved the next page back) repeats rows shown, and a row before them on the
//   server arrived on top since the list was paged; it belongs to a pull-down, on top, never to the foot.
// - A pull-up never ends with nothing added while the list is not at its end: when the next page that landed
//   held rows but added none (it only repeated rows shown, or rows removed since), the list wants the page
//   that follows it (`wantsFollowingPage`), and an owner that is a `PagedListOwner` is asked for it at once,
//   by the page's own binding, until a page adds something or the list reaches its end. A server whose
//   pages only ever repeat is asked, in one pull-up, no more such pages than the rows shown can span.
// - A removal makes a next page on its way stale (it was asked where the rows ended before): its reply is
//   dropped and the next pull-up asks again. A first page on its way leaves out what was removed since it
//   was asked, and keeps on top what arrived since, so nothing removed comes back and nothing that arrived
//   goes.
// - The next page is the one after the last that landed, moved up by the rows removed since (the server's
//   list moved up with them); its rows the list shows already are left out as above. A list whose pages
//   have no known size, or whose first batch comes in another reply, lands a page with the number of the
//   page that follows it, as its server counts them.
//
// Keep one as a member of the screen that owns the list; a request's callbacks go through `Page::bind`.
// Main thread only.
template <class Row, class Key = std::string>
class PagedList {
    // What makes a next page on its way stale besides a newer request, and what its landing left wanting.
    struct Marks {
        std::uint64_t removals = 0;
        bool followingWanted = false;
    };

  public:
    using IdOf = std::function<std::string(const Row&)>;

    // One request of the list: which page to ask for, of which key, and the ticket its reply lands with.
    class Page {
      public:
        bool isFirst() const { return first_; }
        // The page number as the commands count them, from 1.
        int number() const { return number_; }
        std::string numberText() const { return std::to_string(number_); }
        const Key& key() const { return key_; }
        // For a list paged by its last row rather than by number: the id of the row a next page follows
        // (empty for a first page).
        const std::string& afterId() const { return afterId_; }

        // Whether its reply would still land: it is the list's latest request, and for a next page no row
        // was removed since it was asked.
        bool isCurrent() const {
            if (!ticket_.isLatest()) {
                return false;
            }
            const auto marks = marks_.lock();
            return first_ || (marks && marks->removals == removalsAtAsk_);
        }

        // Whether no request of the list was asked since: a reply that is latest but no longer current was
        // made stale by a removal, and no newer request will end what the screen showed for it.
        bool isLatest() const { return ticket_.isLatest(); }

        // `handler(owner, args...)` wrapped to run only while `owner` lives and this page is current. A
        // reply that comes too late runs `whenDropped(owner)` instead, for what the screen showed while it
        // was out (a waiting view, the indicators); it changes no row. Either way a first page is no longer
        // out once the wrapper is called. Bind each of the request's callbacks this way: an owner that is a
        // `PagedListOwner` is then asked for the following page when this one, landed, added nothing.
        template <typename Owner, typename Handler, typename Dropped>
        auto bind(std::weak_ptr<Owner> owner, Handler handler, Dropped whenDropped) const {
            return ticket_.bindEveryReply(
                std::move(owner), [page = *this, handler = std::move(handler),
                                   whenDropped = std::move(whenDropped)](Owner& held, auto&&... args) {
                    if (!page.isCurrent()) {
                        whenDropped(held);
                        return;
                    }
                    handler(held, std::forward<decltype(args)>(args)...);
                    if constexpr (std::is_base_of_v<PagedListOwner, Owner>) {
                        if (page.wantsFollowingPage()) {
                            static_cast<PagedListOwner&>(held).askFollowingPage();
                        }
                    }
                });
        }
        template <typename Owner, typename Handler>
        auto bind(std::weak_ptr<Owner> owner, Handler handler) const {
            return bind(std::move(owner), std::move(handler), [](Owner&) {});
        }
        template <typename Owner, typename... Handlers>
        auto bind(const std::shared_ptr<Owner>& owner, Handlers... handlers) const {
            return bind(std::weak_ptr<Owner>(owner), std::move(handlers)...);
        }

      private:
        friend class PagedList;
        // Whether this page, the list's latest request, landed and left the list wanting the following page.
        bool wantsFollowingPage() const {
            const auto marks = marks_.lock();
            return !first_ && ticket_.isLatest() && marks && marks->followingWanted;
        }

        Page(LatestRequest::Ticket ticket, std::weak_ptr<const Marks> marks, std::uint64_t removalsAtAsk,
             bool first, int number, Key key, std::string afterId)
            : ticket_(std::move(ticket)),
              marks_(std::move(marks)),
              removalsAtAsk_(removalsAtAsk),
              first_(first),
              number_(number),
              key_(std::move(key)),
              afterId_(std::move(afterId)) {}

        LatestRequest::Ticket ticket_;
        std::weak_ptr<const Marks> marks_;
        std::uint64_t removalsAtAsk_;
        bool first_;
        int number_;
        Key key_;
        std::string afterId_;
    };

    // `pageSize`: the rows a full page holds, as the list's request asks for them. `idOf`: a row's id.
    PagedList(std::size_t pageSize, IdOf idOf, Key key = Key())
        : pageSize_(std::max<std::size_t>(pageSize, 1)), idOf_(std::move(idOf)), key_(std::move(key)) {}
    PagedList(const PagedList&) = delete;
    PagedList& operator=(const PagedList&) = delete;

    const Key& key() const { return key_; }
    const std::vector<Row>& rows() const { return rows_; }
    bool shows(const std::string& id) const { return !id.empty() && ids_.count(id) != 0; }
    // Whether a first page (a pull-down, a switch) is on its way.
    bool firstPageOut() const { return requests_.firstPageOut(); }
    // Whether the last page that landed was short: the server had no more rows then.
    bool atEnd() const { return atEnd_; }
    // The page the next pull-up asks for.
    int nextPageNumber() const { return static_cast<int>(nextStart_ / pageSize_) + 1; }
    // Whether a page of the key shown has landed since the list started over.
    bool hasLanded() const { return landed_; }
    // Whether the next page that landed last added no row though the list is not at its end: the pull-up
    // that asked it goes on to the page that follows.
    bool wantsFollowingPage() const { return marks_->followingWanted; }

    // The person switched what the list shows: false (and nothing changes) when it already shows `key`.
    bool switchTo(Key key) {
        if (key == key_) {
            return false;
        }
        key_ = std::move(key);
        startOver();
        return true;
    }
    // The rows go, with every page on its way; the next request asks for the first page.
    void startOver() {
        requests_.dropAll();
        rows_.clear();
        ids_.clear();
        nextStart_ = 0;
        landed_ = false;
        atEnd_ = false;
        marks_->followingWanted = false;
        fruitlessInARow_ = 0;
        removedSince_.clear();
        arrivedSince_.clear();
    }

    // The first page when `fromTop` (or while no page of the key has landed), else the next page. None for a
    // next page while a first page is out: the footer waits for it, whose landing ends it.
    std::optional<Page> ask(bool fromTop) {
        if (!fromTop && requests_.firstPageOut()) {
            return std::nullopt;
        }
        const bool first = fromTop || !landed_;
        auto ticket = first ? requests_.ask() : *requests_.askAfter(0);
        removedSince_.clear();
        arrivedSince_.clear();
        if (!marks_->followingWanted) {
            fruitlessInARow_ = 0;  // a person's pull-up, not the list going on past a page that added nothing
        }
        marks_->followingWanted = false;
        auto afterId = first || rows_.empty() ? std::string() : idOf_(rows_.back());
        return Page(std::move(ticket), marks_, marks_->removals, first, first ? 1 : nextPageNumber(), key_,
                    std::move(afterId));
    }

    // The rows of a page's good reply, as the server listed them. False, and nothing changes, when the page
    // is no longer current. A first page replaces the rows, a next page adds to them; either adds only ids
    // not listed yet and leaves out ids removed since it was asked.
    bool land(const Page& page, std::vector<Row> pageRows) { return land(page, std::move(pageRows), std::nullopt); }
    // As above, for a page whose follower the server numbers itself (`followedBy`, from 1): the next pull-up
    // asks that page whatever this one held, and the list is not at its end, for its server said a page
    // follows.
    bool land(const Page& page, std::vector<Row> pageRows, std::optional<int> followedBy) {
        return land(page, [&pageRows] { return std::move(pageRows); }, followedBy);
    }
    // As above, with the page's rows made by `rowsOfPage` (their decoding from the reply), called only when
    // the page lands: a first page lets go of the rows it replaces before they are made, so a refresh of a
    // long list reuses their memory instead of holding two lists at once.
    template <class RowsOfPage>
        requires std::is_invocable_r_v<std::vector<Row>, RowsOfPage&>
    bool land(const Page& page, RowsOfPage rowsOfPage, std::optional<int> followedBy = std::nullopt) {
        if (!page.isCurrent()) {
            return false;
        }
        const std::size_t shownBefore = rows_.size();
        std::vector<Row> arrivals;
        if (page.isFirst()) {
            arrivals = takeArrivals();
            rows_.clear();
            rows_.shrink_to_fit();
            ids_.clear();
        }
        std::vector<Row> pageRows = rowsOfPage();
        const std::size_t returned = pageRows.size();
        const std::size_t leftOut = keepUnshown(pageRows, page.isFirst() ? 0 : followingLastShown(pageRows));
        if (page.isFirst()) {
            rows_ = std::move(pageRows);
            keepArrivalsOnTop(std::move(arrivals));
        } else {
            rows_.insert(rows_.end(), std::make_move_iterator(pageRows.begin()),
                         std::make_move_iterator(pageRows.end()));
        }
        // The page is taken as a full one even when short: the pull-up after the end asks the page after it.
        const auto followingNumber = static_cast<std::size_t>(std::max(followedBy.value_or(page.number() + 1), 1));
        const std::size_t pageEnd = (followingNumber - 1) * pageSize_;
        nextStart_ = pageEnd - std::min(leftOut, pageEnd);
        landed_ = true;
        atEnd_ = !followedBy && returned < pageSize_;
        noteWhetherFruitless(page.isFirst(), returned, rows_.size() > shownBefore);
        removedSince_.clear();
        arrivedSince_.clear();
        return true;
    }

    // A row the server removed leaves the list (when shown), and no page on its way brings it back.
    bool remove(const std::string& id) {
        ++marks_->removals;
        removedSince_.insert(id);
        const auto at =
            std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return idOf_(row) == id; });
        if (id.empty() || at == rows_.end()) {
            return false;
        }
        rows_.erase(at);
        ids_.erase(id);
        nextStart_ -= std::min<std::size_t>(nextStart_, 1);
        return true;
    }
    // A row that arrived on top of the server's list goes on top, once; a page on its way does not undo it.
    bool arrive(Row row) {
        const auto id = idOf_(row);
        if (shows(id)) {
            return false;
        }
        rows_.insert(rows_.begin(), std::move(row));
        if (!id.empty()) {
            ids_.insert(id);
            arrivedSince_.push_back(id);
        }
        ++nextStart_;
        return true;
    }

  private:
    // A next page that held rows and added none leaves the list wanting the page after it, unless the list is
    // at its end or this pull-up met as many such pages as the rows shown can span (the pages they fill, and
    // one more where they straddle): only those can repeat them, and a server that repeats past that is asked
    // no further by this pull-up.
    void noteWhetherFruitless(bool first, std::size_t returned, bool added) {
        if (first || added || returned == 0) {
            fruitlessInARow_ = 0;
            marks_->followingWanted = false;
            return;
        }
        ++fruitlessInARow_;
        const std::size_t pagesShownSpan = (rows_.size() + pageSize_ - 1) / pageSize_ + 1;
        marks_->followingWanted = !atEnd_ && fruitlessInARow_ < pagesShownSpan;
    }

    // Keeps in the page, in order, the rows from `from` on that are not shown yet and not removed since the
    // request, listing their ids as shown; how many of the whole page were left out as removed (each moved
    // the server's list up by one).
    std::size_t keepUnshown(std::vector<Row>& pageRows, std::size_t from) {
        std::size_t removed = 0;
        std::size_t kept = 0;
        for (std::size_t at = 0; at < pageRows.size(); ++at) {
            auto id = idOf_(pageRows[at]);
            if (!removedSince_.empty() && removedSince_.count(id) != 0) {
                ++removed;
                continue;
            }
            if (at < from || (!id.empty() && !ids_.insert(std::move(id)).second)) {
                continue;
            }
            if (kept != at) {
                pageRows[kept] = std::move(pageRows[at]);
            }
            ++kept;
        }
        pageRows.erase(pageRows.begin() + static_cast<std::ptrdiff_t>(kept), pageRows.end());
        return removed;
    }
    // Where the rows after the last one the list shows start in a page (0 when it shows none of them).
    std::size_t followingLastShown(const std::vector<Row>& pageRows) const {
        for (auto at = pageRows.size(); at > 0; --at) {
            if (shows(idOf_(pageRows[at - 1]))) {
                return at;
            }
        }
        return 0;
    }
    // The rows shown that arrived while a first page was out, latest first, taken out of the rows.
    std::vector<Row> takeArrivals() {
        std::vector<Row> arrivals;
        std::unordered_set<std::string> taken;
        for (auto id = arrivedSince_.rbegin(); id != arrivedSince_.rend(); ++id) {
            if (!taken.insert(*id).second) {
                continue;
            }
            const auto row = std::find_if(rows_.begin(), rows_.end(),
                                          [&](const Row& shown) { return idOf_(shown) == *id; });
            if (row != rows_.end()) {
                arrivals.push_back(std::move(*row));
            }
        }
        return arrivals;
    }
    // The arrivals that the first page landed does not hold stay on top of it.
    void keepArrivalsOnTop(std::vector<Row> arrivals) {
        std::erase_if(arrivals, [&](const Row& row) { return shows(idOf_(row)); });
        for (const auto& row : arrivals) {
            ids_.insert(idOf_(row));
        }
        rows_.insert(rows_.begin(), std::make_move_iterator(arrivals.begin()),
                     std::make_move_iterator(arrivals.end()));
    }

    const std::size_t pageSize_;
    const IdOf idOf_;
    Key key_;
    LatestRequest requests_;
    const std::shared_ptr<Marks> marks_ = std::make_shared<Marks>();
    std::vector<Row> rows_;
    std::unordered_set<std::string> ids_;
    std::size_t nextStart_ = 0;  // the server's index of the row after those the list holds
    bool landed_ = false;        // a page of the key has landed
    bool atEnd_ = false;
    std::size_t fruitlessInARow_ = 0;  // next pages of this pull-up that added no row
    // Since the latest request was asked, in order.
    std::unordered_set<std::string> removedSince_;
    std::vector<std::string> arrivedSince_;
};

}  // namespace lumesca
