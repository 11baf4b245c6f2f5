#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// The heights of one discussion's parts in points, computed once when the list decodes it and shared by the
// list cell and the detail. The "O" heights lay out a quoted discussion and are filled only by a forward.
struct FloatCellHeight {
    double m_GHeight = 0;
    double m_O_GHeight = 0;
    double m_TextHeight = 0;
    double m_PicHeight = 0;
    double m_AudioHeight = 0;
    double m_O_TextHeight = 0;
    double m_O_PicHeight = 0;
    double m_O_AudioHeight = 0;
};

// One message of a class discussion as the class-space host sends it. A forward carries the discussion it
// quotes flat under the "O" fields (`m_O_MsgId` not 0). Missing texts are empty.
struct ADTDiscussMsg {
    // Bits of m_DiscussType: the parts present.
    static constexpr std::int64_t kOwnText = 1;
    static constexpr std::int64_t kOwnVoice = 2;
    static constexpr std::int64_t kOwnPicture = 4;
    static constexpr std::int64_t kQuotedText = 8;
    static constexpr std::int64_t kQuotedVoice = 16;
    static constexpr std::int64_t kQuotedPicture = 32;

    static ADTDiscussMsg initWithDic(const nlohmann::json& dictionary);

    // "<userimage>small_<user id>.jpg": the server sends the avatar folder.
    std::string getUserImageURL() const;
    // The same values with no heights of its own.
    ADTDiscussMsg copyWithZone() const;

    std::int64_t m_CommentCount = 0;
    std::int64_t m_ForwardCount = 0;
    std::int64_t m_PraiseCount = 0;
    std::int64_t m_IsPraise = 0;
    std::string m_Message;
    std::string m_Time;  // "yyyy-MM-dd HH:mm:ss"
    std::int64_t m_MsgId = 0;
    std::string m_UserName;
    std::string m_Org;
    std::string m_UserImage;
    std::string m_ImgUrl;  // the full-size picture
    std::string m_Video;   // a voice recording, whatever the key says
    std::string m_ClazzName;
    std::int64_t m_UserId = 0;
    std::int64_t m_O_CommentCount = 0;
    std::int64_t m_O_ForwardCount = 0;
    std::string m_O_Message;
    std::string m_O_Time;
    std::string m_O_ImgUrl;
    std::int64_t m_O_MsgId = 0;
    std::string m_O_Video;
    std::string m_O_UserName;
    std::int64_t m_O_UserId = 0;
    std::string m_O_Org;
    std::string m_O_ClazzName;
    std::string m_ClassId;
    std::int64_t m_DiscussType = 0;
    std::shared_ptr<FloatCellHeight> m_highInfo;
};

// The text a discussion shows and measures: every emoji code the tables know in its picture's form.
std::string discussShownText(std::string_view text);

// The heights of a discussion's list row on the current screen: its text measured in 14 points at the screen
// width less 90 (+ 40), a picture (width less 120) × 0.6, a voice button 30, and 50 around them. A quoted
// discussion adds nothing.
std::shared_ptr<FloatCellHeight> discussRowHeights(const ADTDiscussMsg& message);

// When a discussion was posted: "HH:mm" today, "昨天" yesterday, else "<month>月<day>日"; a time shorter than
// "yyyy-MM-dd HH:mm" shows nothing rather than being read at positions it does not have.
std::string discussShortTime(std::string_view time);

}  // namespace lumesca
