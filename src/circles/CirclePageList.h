#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "circles/CircleSecondModel.h"
#include "circles/CommentModel.h"
#include "circles/MyPostModel.h"
#include "circles/TopCircleModel.h"
#include "foundation/PagedList.h"

namespace lumesca {

// What tells one row of a circle list from the others; empty when the server gave it none, so that rows
// without an id are never taken for one another.
std::string circleRowId(const std::shared_ptr<CircleSecondModel>& post);
std::string circleRowId(const TopCircleModel& circle);
std::string circleRowId(const std::shared_ptr<CommentModel>& comment);
std::string circleRowId(const std::shared_ptr<MyPostModel>& post);
// A reply's id is the post it answers: two replies to one post differ by their moment and text.
std::string circleRowId(const std::shared_ptr<MyReplyModel>& reply);

// A paged topic-circle list, ten rows a page: a refresh asks for page 1 and a load-more for the page after
// the rows shown, a page adding only the rows not shown yet. A refused or failed page changes nothing: the
// next pull-up asks for it again.
template <class Item>
class CirclePageList : public PagedList<Item> {
  public:
    static constexpr std::size_t kPageSize = 10;

    CirclePageList() : PagedList<Item>(kPageSize, [](const Item& item) { return circleRowId(item); }) {}
};

}  // namespace lumesca
