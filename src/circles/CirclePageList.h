#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/LatestRequest.h"
#include "platform/ui/TableView.h"

namespace lumesca {

// The rows a paged topic-circle list has gathered, and which page it asks for next.
//
// A refresh asks for page 1 and a load-more for the page after the last one accepted; the gathered rows
// stay on screen until a reply is accepted, an accepted page 1 replacing them and a later page adding to
// them. Only the latest request of the list counts: every request makes the replies of those on their way
// stale, and a later page is taken only while the list still ends with the rows it was asked after. A
// change of what the list shows (a tab, a label, an order, a keyword) starts it over with `startListsOver`.
// A refused or failed page changes nothing: the next pull-up asks for it again.
template <class Item>
class CirclePageList {
  public:
    struct Request {
        LatestRequest::Ticket ticket;
        int page = 1;
        bool isHeader = true;
    };

    // None for a load-more while a refresh is out: the footer waits for the refresh, whose landing ends it.
    std::optional<Request> begin(bool refresh) {
        auto ticket = requests_.askPage(refresh, items_.size());
        if (!ticket) {
            return std::nullopt;
        }
        return Request{std::move(*ticket), refresh ? 1 : loadedPage_ + 1, refresh};
    }
    // The page number of a request as the commands send it.
    static std::string pageText(const Request& request) { return std::to_string(request.page); }
    bool isCurrent(const Request& request) const { return request.ticket.continues(items_.size()); }

    // Takes the rows of an accepted reply; false (and nothing changes) when the request was superseded.
    bool accept(const Request& request, std::vector<Item> rows) {
        if (!isCurrent(request)) {
            return false;
        }
        if (request.isHeader) {
            items_.clear();
        }
        for (auto& row : rows) {
            items_.push_back(std::move(row));
        }
        loadedPage_ = request.page;
        return true;
    }

    // Drops every request on its way and the rows; the next load-more asks for page 1.
    void reset() {
        requests_.dropAll();
        loadedPage_ = 0;
        items_.clear();
    }

    // Whether a refresh is on its way: its rows will replace every row shown.
    bool refreshOut() const { return requests_.firstPageOut(); }

    const std::vector<Item>& items() const { return items_; }
    // The last page accepted; 0 before any.
    int page() const { return loadedPage_; }

  private:
    LatestRequest requests_;
    std::vector<Item> items_;
    int loadedPage_ = 0;
};

// What shows in `table` changed (a tab, a label, an order, a keyword): the rows gathered so far go at once,
// with every request on its way, and `table` shows the lists empty, so that rows of one filter never stand
// under another, even when page 1 of the new one is refused or fails; the next load-more then asks for
// page 1. The caller asks for the new page 1.
template <class... Lists>
void startListsOver(ui::TableView& table, Lists&... lists) {
    (lists.reset(), ...);
    table.reloadData();
}

}  // namespace lumesca
