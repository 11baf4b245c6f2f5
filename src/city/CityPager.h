#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lumesca {

// The paging state of one city-channel list: the last page that arrived and how many records it held. A
// page counts only once a good reply brought it, so a failed or refused load-more asks for the same page
// again; a last page shorter than the page size means the list is at its end.
class CityPager {
  public:
    static constexpr std::int64_t kPageSize = 10;

    // Nothing loaded yet; `loaded` pages are already there (a list whose first page comes another way).
    explicit CityPager(std::int64_t loaded = 0) : page_(loaded) {}

    // Back to nothing loaded, not at the end.
    void reset() { *this = CityPager(); }
    bool atEnd() const { return lastCount_ < kPageSize; }
    // The page a load-more asks for.
    std::int64_t nextPage() const { return page_ + 1; }
    // A good reply of `page` brought `count` records.
    void accept(std::int64_t page, std::size_t count);
    // The last page that arrived, 0 before the first.
    std::int64_t page() const { return page_; }
    std::int64_t lastCount() const { return lastCount_; }

    // The page number as the requests write it ("%zi").
    static std::string pageText(std::int64_t page) { return std::to_string(page); }

  private:
    std::int64_t page_ = 0;
    std::int64_t lastCount_ = kPageSize;
};

}  // namespace lumesca
