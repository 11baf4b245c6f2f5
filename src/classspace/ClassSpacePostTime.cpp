/*
 * Shortens a post's timestamp to a day word and clock, or to the bare date, by cutting fixed
 * positions out of the text.
 */
#include "classspace/ClassSpacePostTime.h"

#include "foundation/LocalTimeUtil.h"

namespace lumesca {

std::string classSpacePostTimeText(std::string_view timeText) {
    return classSpacePostTimeText(timeText, LocalTimeUtil::recentDays());
}

std::string classSpacePostTimeText(std::string_view timeText, const LocalTimeUtil::RecentDays& days) {
    if (!LocalTimeUtil::dateFrom(timeText)) {
        return std::string(timeText);
    }
    // Positions 11 to 15 of the time text are "HH:mm". The check above must come first, since
    // substr throws when the text is shorter than 11.
    const std::string_view clock = timeText.substr(11, 5);
    if (days.isToday(timeText)) {
        return "今天 " + std::string(clock);
    }
    if (days.isYesterday(timeText)) {
        return "昨天 " + std::string(clock);
    }
    return std::string(timeText.substr(0, 10));
}

}  // namespace lumesca
