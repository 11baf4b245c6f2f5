#pragma once

#include <string>
#include <string_view>

#include "foundation/LocalTimeUtil.h"

namespace lumesca {

// The time of a class-space post ("yyyy-MM-dd HH:mm:ss") as the feed and the post page show it:
// "今天 HH:mm", "昨天 HH:mm", else "yyyy-MM-dd". A text that is not a time text is shown as it came.
std::string classSpacePostTimeText(std::string_view timeText);
// The same with today and yesterday told once for a page of posts.
std::string classSpacePostTimeText(std::string_view timeText, const LocalTimeUtil::RecentDays& days);

}  // namespace lumesca
