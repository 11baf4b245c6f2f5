#include "classspace/ClassSpacePostTime.h"

#include "foundation/LocalTimeUtil.h"

namespace lumesca {

std::string classSpacePostTimeText(std::string_view timeText) {
    if (!LocalTimeUtil::dateFrom(timeText)) {
        return std::string(timeText);
    }
    const std::string_view clock = timeText.substr(11, 5);
    if (LocalTimeUtil::isToday(timeText)) {
        return "今天 " + std::string(clock);
    }
    if (LocalTimeUtil::isYesterday(timeText)) {
        return "昨天 " + std::string(clock);
    }
    return std::string(timeText.substr(0, 10));
}

}  // namespace lumesca
