#pragma once

namespace lumesca {

// What owns a paged list and asks its pages (a list screen): told when the next page that just landed added
// nothing though the list is not at its end, so that the pull-up that asked it goes on to the following page
// instead of ending with nothing new. `PagedList::Page::bind` tells it; main thread only.
class PagedListOwner {
  public:
    virtual void askFollowingPage() = 0;

  protected:
    ~PagedListOwner() = default;
};

}  // namespace lumesca
