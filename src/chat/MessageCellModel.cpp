#include "chat/MessageCellModel.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "foundation/ADTChatMessage.h"
#include "foundation/DateExtensions.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/sqliteADO.h"

namespace lumesca {
namespace {

constexpr std::size_t kMessageCellTimeTextLength = 19;

// The calendar fields a row's time label compares, read once per moment: each read asks the calendar anew.
struct MessageCellDay {
    explicit MessageCellDay(os::Seconds moment)
        : year(DateExtensions::year(moment)),
          month(DateExtensions::month(moment)),
          day(DateExtensions::day(moment)) {}

    std::chrono::sys_days calendarDay() const {
        using namespace std::chrono;
        return sys_days{year_month_day{std::chrono::year{static_cast<int>(year)},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}};
    }

    std::int64_t year;
    std::int64_t month;
    std::int64_t day;
};

// Monday 1 to Sunday 7.
std::int64_t messageCellMondayBasedWeekday(os::Seconds moment) {
    const std::int64_t sundayBased = DateExtensions::weekday(moment);
    return sundayBased == 1 ? 7 : sundayBased - 1;
}

}  // namespace

void MessageCellModel::setLastMsg(const ADTChatMessage* message) {
    if (message == nullptr) {
        return;
    }
    nNum = sqliteADO::numOfUnreadedMessageWithMsg(message);
    strTime = getFinalTime(message->m_strTime);
    switch (message->m_contentType) {
        case ChatContentType::Text:
            strDesc = message->m_strMessageBody;
            break;
        case ChatContentType::Audio:
            strDesc = kAudioPreview;
            break;
        case ChatContentType::Picture:
            strDesc = kPicturePreview;
            break;
        default:
            strDesc = kUnknownPreview;
            break;
    }
}

std::string MessageCellModel::getFinalTime(std::string_view timeText) {
    return getFinalTime(timeText, os::now());
}

std::string MessageCellModel::getFinalTime(std::string_view timeText, os::Seconds now) {
    // A short text would be read past its end at fixed positions: such a row shows no time.
    if (timeText.size() < kMessageCellTimeTextLength) {
        return {};
    }
    const auto sent = LocalTimeUtil::dateFrom(timeText.substr(0, kMessageCellTimeTextLength));
    if (!sent) {
        return {};
    }
    const MessageCellDay sentDay(*sent);
    const MessageCellDay today(now);
    const std::int64_t calendarDays = (today.calendarDay() - sentDay.calendarDay()).count();
    const bool sameYear = sentDay.year == today.year;
    const bool sameMonth = sameYear && sentDay.month == today.month;
    if (calendarDays == 0) {
        return DateExtensions::stringWithFormat(*sent, "HH:mm");
    }
    if (calendarDays < 0) {
        return DateExtensions::stringWithFormat(*sent, "MM-dd HH:mm");
    }
    // The age counts whole 24-hour periods, so a message 10 days and 8 hours old is "10天前" whatever the
    // hours of the two days; one from an earlier date that is not yet a day old is still yesterday's.
    const std::int64_t days = std::max<std::int64_t>(1, DateExtensions::distanceInDaysToDate(*sent, now));
    if (days == 2) {
        return "前天";
    }
    if (days == 1) {
        return "昨天";
    }
    if (days > 6) {
        if (sameMonth) {
            return fmt::format("{}天前", days);
        }
        return DateExtensions::stringWithFormat(*sent, sameYear ? "MM-dd HH:mm" : "yyyy年");
    }
    const std::int64_t weekday = messageCellMondayBasedWeekday(now);
    if (days < weekday) {
        return fmt::format("周{}", weekday - days);
    }
    if (sameMonth) {
        return fmt::format("{}天前", days);
    }
    return DateExtensions::stringWithFormat(*sent, "MM-dd HH:mm");
}

}  // namespace lumesca
