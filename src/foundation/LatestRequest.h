#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace lumesca {

// The latest request of one list, section or detail. Every request asks for a ticket; asking anew makes
// every earlier ticket stale, and a reply whose ticket is stale is dropped. A next page's ticket names the
// row count it was asked after, and is appended only while the list still ends there: a row removed or a
// list reloaded meanwhile makes it stale too.
//
// Keep one as a member of the screen that owns the list; a callback copies its ticket. Main thread only.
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

      private:
        friend class LatestRequest;
        Ticket(std::weak_ptr<const std::uint64_t> latest, std::uint64_t serial, std::optional<std::size_t> after)
            : latest_(std::move(latest)), serial_(serial), after_(after) {}

        std::weak_ptr<const std::uint64_t> latest_;
        std::uint64_t serial_;
        std::optional<std::size_t> after_;
    };

    // A request that replaces what the list shows (a first page, a reload, a switch, a detail).
    Ticket ask() { return Ticket(latest_, ++*latest_, std::nullopt); }
    // A next page, asked after the `rowsShown` rows the list ends with.
    Ticket askAfter(std::size_t rowsShown) { return Ticket(latest_, ++*latest_, rowsShown); }
    // Every reply on its way is stale from now on (the list was switched away or emptied).
    void dropAll() { ++*latest_; }

  private:
    std::shared_ptr<std::uint64_t> latest_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace lumesca
