#pragma once

#include <cstdint>

namespace lumesca {

// Which page a template list asks for next, and whether a reply still counts.
//
// A reload asks for page 1 and load-more for the page after the last one loaded. A page counts as loaded
// only when its reply succeeds, so a failed or refused load-more is asked for again by the next pull-up
// instead of being skipped. Every reload supersedes what was asked before it: a reply of an older request
// (the previous kind's list after a tab switch, say), or a load-more reply for a page no longer next, is
// to be dropped so that it cannot overwrite what the newer request shows.
class TemplatePageCursor {
  public:
    struct Request {
        std::uint64_t generation = 0;
        int page = 1;
        bool isHeader = true;
    };

    Request begin(bool isHeader) {
        if (isHeader) {
            ++generation_;
        }
        return {generation_, isHeader ? 1 : loadedPage_ + 1, isHeader};
    }
    bool isCurrent(const Request& request) const {
        return request.generation == generation_ && (request.isHeader || request.page == loadedPage_ + 1);
    }
    void pageLoaded(const Request& request) { loadedPage_ = request.page; }
    // Makes every request on its way stale without asking for anything.
    void supersede() { ++generation_; }

    int loadedPage() const { return loadedPage_; }

  private:
    std::uint64_t generation_ = 0;
    int loadedPage_ = 0;
};

}  // namespace lumesca
