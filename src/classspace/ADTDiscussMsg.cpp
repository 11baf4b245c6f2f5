/*
 * Decodes a discussion message from JSON and derives what a list row needs from it: the text
 * shown, the part heights and a short time. Decoding also collects in m_DiscussType one bit for
 * each part found, own or quoted. The row heights test the texts themselves rather than those
 * bits, and they measure the converted text, so that the measured and the shown form agree. The
 * heights come back as a separate shared object, which the caller has to store.
 */
#include "classspace/ADTDiscussMsg.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "classspace/ClassSpaceRecordFields.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/StringReplace.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

constexpr double kDiscussTextFontSize = 14;
constexpr double kDiscussTextInset = 90;
constexpr double kDiscussTextPadding = 40;
constexpr double kDiscussPictureInset = 120;
constexpr double kDiscussPictureRatio = 0.6;
constexpr double kDiscussVoiceHeight = 30;
constexpr double kDiscussRowPadding = 50;
constexpr std::size_t kDiscussMinuteLength = 16;  // "yyyy-MM-dd HH:mm"

// Keeps the text when present, and sets the bit.
void discussMarkPart(const std::string& text, std::int64_t bit, std::int64_t& type) {
    if (!text.empty()) {
        type |= bit;
    }
}

// Reads up to two digits, so "03" gives 3; text that starts with no digit leaves 0. The caller
// must make sure that two characters exist at the position, since nothing is checked here.
int discussNumberAt(std::string_view text, std::size_t position) {
    int value = 0;
    std::from_chars(text.data() + position, text.data() + position + 2, value);
    return value;
}

}  // namespace

ADTDiscussMsg ADTDiscussMsg::initWithDic(const nlohmann::json& dictionary) {
    using classspace_fields::integer;
    using classspace_fields::text;
    ADTDiscussMsg message;
    message.m_CommentCount = integer(dictionary, "comment_count");
    message.m_ForwardCount = integer(dictionary, "forward_count");
    message.m_PraiseCount = integer(dictionary, "praise_count");
    message.m_IsPraise = integer(dictionary, "ispraise");
    message.m_Message = text(dictionary, "message");
    discussMarkPart(message.m_Message, kOwnText, message.m_DiscussType);
    message.m_Time = text(dictionary, "time");
    message.m_MsgId = integer(dictionary, "id");
    message.m_UserName = text(dictionary, "userName");
    message.m_Org = text(dictionary, "org");
    message.m_UserImage = text(dictionary, "userimage");
    message.m_ImgUrl = text(dictionary, "imgurl");
    StringReplace::replaceEverywhere(message.m_ImgUrl, "small", "big");
    discussMarkPart(message.m_ImgUrl, kOwnPicture, message.m_DiscussType);
    message.m_Video = text(dictionary, "video");
    discussMarkPart(message.m_Video, kOwnVoice, message.m_DiscussType);
    message.m_ClazzName = text(dictionary, "clazz_name");
    message.m_UserId = integer(dictionary, "userid");
    message.m_O_CommentCount = integer(dictionary, "o_comment_count");
    message.m_O_ForwardCount = integer(dictionary, "o_forward_count");
    message.m_O_MsgId = integer(dictionary, "o_id");
    message.m_O_Message = text(dictionary, "o_message");
    message.m_O_ImgUrl = text(dictionary, "o_imgurl");
    message.m_O_Video = text(dictionary, "o_video");
    // Quoted parts count only when there is a quoted message. Own text with a quoted picture gives
    // 1 | 32 = 33; with an o_id of 0 the same reply gives 1, though the quoted fields are still
    // filled.
    if (message.m_O_MsgId != 0) {
        discussMarkPart(message.m_O_Message, kQuotedText, message.m_DiscussType);
        discussMarkPart(message.m_O_ImgUrl, kQuotedPicture, message.m_DiscussType);
        discussMarkPart(message.m_O_Video, kQuotedVoice, message.m_DiscussType);
    }
    message.m_O_Time = text(dictionary, "o_time");
    message.m_O_UserName = text(dictionary, "o_userName");
    message.m_O_UserId = integer(dictionary, "o_userid");
    message.m_O_Org = text(dictionary, "o_org");
    message.m_O_ClazzName = text(dictionary, "o_clazz_name");
    return message;
}

// No separator is added, so the folder has to end with its own slash.
std::string ADTDiscussMsg::getUserImageURL() const {
    return m_UserImage + "small_" + std::to_string(m_UserId) + ".jpg";
}

ADTDiscussMsg ADTDiscussMsg::copyWithZone() const {
    // A plain copy would share the heights object with the original, and a change made through one
    // would show in the other.
    ADTDiscussMsg copy = *this;
    copy.m_highInfo = nullptr;
    return copy;
}

std::string discussShownText(std::string_view text) {
    return labelInHomeworkCell::convertEmojiCodes(text);
}

std::shared_ptr<FloatCellHeight> discussRowHeights(const ADTDiscussMsg& message) {
    const double width = ui::Screen::main().width();
    auto heights = std::make_shared<FloatCellHeight>();
    double total = 0;
    if (!message.m_Message.empty()) {
        const auto size = FontSizeUtil::sizeOfString_withFont_withWidth(
            discussShownText(message.m_Message), ui::Font::system(kDiscussTextFontSize),
            static_cast<std::int32_t>(width - kDiscussTextInset));
        // The fraction is cut off, not rounded: a measured 33.6 becomes 33 and adds 33 + 40 = 73
        // to the row.
        heights->m_TextHeight = static_cast<double>(static_cast<std::int64_t>(size.height));
        total += heights->m_TextHeight + kDiscussTextPadding;
    }
    if (!message.m_ImgUrl.empty()) {
        // On a 320-point screen this is (320 - 120) × 0.6 = 120.
        heights->m_PicHeight = (width - kDiscussPictureInset) * kDiscussPictureRatio;
        total += heights->m_PicHeight;
    }
    if (!message.m_Video.empty()) {
        heights->m_AudioHeight = kDiscussVoiceHeight;
        total += kDiscussVoiceHeight;
    }
    // A message with no parts still gets a row of 50; one with just a voice recording gets 30 + 50
    // = 80.
    heights->m_GHeight = total + kDiscussRowPadding;
    return heights;
}

std::string discussShortTime(std::string_view time) {
    // The reads below reach up to position 16, so this check has to come before them. With "03" at
    // position 5 and "07" at position 8 the last line gives "3月7日", without leading zeros.
    if (time.size() < kDiscussMinuteLength) {
        return {};
    }
    if (LocalTimeUtil::isToday(time)) {
        return std::string(time.substr(11, 5));
    }
    if (LocalTimeUtil::isYesterday(time)) {
        return "昨天";
    }
    return std::to_string(discussNumberAt(time, 5)) + "月" + std::to_string(discussNumberAt(time, 8)) + "日";
}

}  // namespace lumesca
