#pragma once

#include <string>
#include <string_view>

namespace lumesca {

// The time of a class-space post ("yyyy-MM-dd HH:mm:ss") as the feed and the post page show it:
// "今天 HH:mm", "昨天 HH:mm", else "yyyy-MM-dd". A text that is not a time text is shown as it came.
std::string classSpacePostTimeText(std::string_view timeText);

}  // namespace lumesca
