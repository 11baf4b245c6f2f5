#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/Clock.h"

namespace lumesca {

class ADTChatMessage;
class MessageTimeTexts;

// One row of the message tab: what it shows (icon, title, second line, time text, badge count) and what it
// opens, decided by its kind. Built whole by the conversation list at every rebuild.
class MessageCellModel {
  public:
    enum Kind : std::int64_t {
        ClassGroupChat = 0,
        ClassSpace = 1,
        OneToOneChat = 4,
        FeaturedNews = 5,
        TopicCircle = 6,
    };

    static constexpr const char* kAudioPreview = "[音频]";
    static constexpr const char* kPicturePreview = "[图片]";
    static constexpr const char* kUnknownPreview = "[未知消息]";

    // The unread count, time text and preview of the chat's last message; none changes nothing.
    void setLastMsg(const ADTChatMessage* message, MessageTimeTexts& times);

    // The time text of a row for a stored time "yyyy-MM-dd HH:mm:ss" (a longer text is cut to that), seen
    // at `now`, in the device's calendar, time zone and locale:
    //   the same calendar day: "HH:mm"; one day before: "昨天"; two: "前天";
    //   three to six days before: "周N" of the weekday, Monday 1, while the day is in the current week,
    //   else "N天前" in the current month, else "MM-dd HH:mm";
    //   longer ago: "N天前" in the current month, "MM-dd HH:mm" in the current year, else "yyyy年".
    // Days are calendar days. A text that is not a full time text gives the empty text.
    static std::string getFinalTime(std::string_view timeText, os::Seconds now);
    static std::string getFinalTime(std::string_view timeText);

    std::string strId;
    std::string strIconURL;
    std::string strDefaultIcon;
    std::string strTime;
    std::optional<std::string> strName;
    std::string strTitle;
    std::string strDesc;
    std::int64_t nNum = 0;
    std::int64_t eType = ClassGroupChat;
};

}  // namespace lumesca
