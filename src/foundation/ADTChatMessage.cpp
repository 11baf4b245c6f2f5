/*
 * Turns a pushed chat message in JSON into an ADTChatMessage, and copies such messages.
 * initWithDic first settles the content type, then the chat the message belongs to, then the body,
 * because a location is recognised from a text message and audio content is split into length and
 * address. The helpers above it cut the content into pieces and build the map picture's address.
 * Texts missing from the push become empty strings.
 */
#include "foundation/ADTChatMessage.h"

#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "platform/os/UserDefaultsConversions.h"

namespace lumesca {
namespace {

// Location messages show a small map picture from the public map service, centred on the position.
constexpr std::string_view kMapServiceHost = "api.map.baidu.com";
// A text message with this marker anywhere in its content is treated as a location.
constexpr std::string_view kLocationMarker = "position_yn_msg";

// Every segment between separators, empty ones included.
std::vector<std::string_view> segmentsOfChatContent(std::string_view text, char separator) {
    // The pieces are views into the given text, so they must not outlive it. There is one piece
    // more than there are separators: "a::b" split at ':' gives "a", "" and "b", and an empty text
    // gives one empty piece.
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        segments.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    // Adds what follows the last separator, or the whole text when there was none.
    segments.push_back(text.substr(start));
    return segments;
}

// The text inside the first pair of double quotes of a segment, when it is a plain decimal coordinate: the
// value goes into an address, so anything else is refused.
std::optional<std::string_view> quotedCoordinate(std::string_view segment) {
    // Splitting at the quotes puts the quoted value at index 1: "39.9" with its quotes gives an
    // empty piece, 39.9 and another empty piece. A segment without quotes gives a single piece and
    // is refused.
    const auto inner = segmentsOfChatContent(segment, '"');
    if (inner.size() < 2 || inner[1].empty()) {
        return std::nullopt;
    }
    for (const char character : inner[1]) {
        // Characters such as '&', '=' and ',' are not in this set, so a value cannot add
        // parameters to the address or shift its coordinates.
        const bool allowed = (character >= '0' && character <= '9') || character == '.' || character == '-' ||
                             character == '+';
        if (!allowed) {
            return std::nullopt;
        }
    }
    return inner[1];
}

// The static map picture of a location message's content, or the empty text when the content does not
// hold a latitude and a longitude in its third and fourth ":"-separated segments.
std::string locationMapAddress(std::string_view content) {
    // Content of the form a:b:"39.9":"116.4" has the latitude in segment 2 and the longitude in
    // segment 3. Fewer than four segments means there is no position to show.
    const auto segments = segmentsOfChatContent(content, ':');
    if (segments.size() < 4) {
        return {};
    }
    const auto latitude = quotedCoordinate(segments[2]);
    const auto longitude = quotedCoordinate(segments[3]);
    if (!latitude || !longitude) {
        return {};
    }
    // The arguments are numbered because the host and both coordinates are used twice. The address
    // takes the longitude first, the reverse of the order in the message, so the example gives
    // center=116.4,39.9.
    return fmt::format(
        "http://{0}/staticimage?center={1},{2}&width=120&height=80&zoom=12&&markers={1},{2}&markerStyles=-1,"
        "http://{0}/images/marker_red.png,-1",
        kMapServiceHost, *longitude, *latitude);
}

// Locations have no case here because they arrive as "txt" and are told apart later by their
// marker. An unknown type is only logged, and its message is still built as OtherPushed.
int contentTypeOfPushed(std::string_view contentType) {
    if (contentType == "txt") {
        return ChatContentType::Text;
    }
    if (contentType == "picture") {
        return ChatContentType::Picture;
    }
    if (contentType == "audio") {
        return ChatContentType::Audio;
    }
    if (contentType == "homework") {
        return ChatContentType::Homework;
    }
    LOG_DEBUG("暂时不处理此种消息");
    return ChatContentType::OtherPushed;
}

std::string textOrEmpty(const nlohmann::json& dictionary, std::string_view key) {
    return dtoStringForKey(dictionary, key).value_or(std::string());
}

}  // namespace

std::shared_ptr<ADTChatMessage> ADTChatMessage::initWithDic(const nlohmann::json& pushed) {
    auto message = std::make_shared<ADTChatMessage>();
    message->m_isInsertLastSection = false;
    message->m_strIsNeedTop.clear();

    const std::string content = textOrEmpty(pushed, "content");
    message->m_contentType = contentTypeOfPushed(textOrEmpty(pushed, "content_type"));
    // Only a text message can become a location. If no usable coordinates are found, the type is
    // still Location and the media path is empty.
    if (message->m_contentType == ChatContentType::Text &&
        content.find(kLocationMarker) != std::string::npos) {
        message->m_contentType = ChatContentType::Location;
        message->m_strMediaPath = locationMapAddress(content);
    }

    // value() throws when called on JSON that is not an object, so that case is replaced by an
    // empty object. The same empty object stands in when "from" is missing.
    const nlohmann::json from =
        pushed.is_object() ? pushed.value("from", nlohmann::json::object()) : nlohmann::json::object();
    const std::string senderId = textOrEmpty(from, "id");

    // A group id makes this a group chat, type 1, filed under that id. Without one it is type 0
    // and filed under the sender's id, so messages from the same sender share one chat.
    if (const auto groupId = dtoStringForKey(pushed, "group_id")) {
        message->m_chatType = 1;
        message->m_chatId = *groupId;
    } else {
        message->m_chatType = 0;
        message->m_chatId = senderId;
    }

    // Both fields start with the full content. The audio step below replaces only the body, so
    // m_strShiftedMsg keeps the text as pushed.
    message->m_strMessageBody = content;
    message->m_strShiftedMsg = content;
    if (message->m_contentType == ChatContentType::Audio) {
        // "<seconds>,<voice address>"
        const auto segments = segmentsOfChatContent(content, ',');
        // "7,voice.amr" gives a duration of 7 and the body "voice.amr". Audio content without a
        // comma keeps the whole content as its body and leaves the duration at its default.
        if (segments.size() >= 2) {
            message->m_duration = os::defaults::integerOf(nlohmann::json(std::string(segments[0])));
            message->m_strMessageBody = std::string(segments[1]);
        }
    }

    message->m_oppositeChaterId = senderId;
    message->m_strOppositeSideName = textOrEmpty(from, "name");
    // The time is taken while the push is being parsed, not read from the push.
    message->m_strTime = LocalTimeUtil::getCurrentTime();
    message->m_isFromSelf = 0;
    message->m_messageStatus = ChatMessageStatus::Unread;
    message->m_timeLabState = 0;
    return message;
}

// Copies field by field into a new object, so a field added to the class must be added here too or
// the copy will hold its default. The database id and message id are carried over, so the copy has
// the same ids as its source.
std::shared_ptr<ADTChatMessage> ADTChatMessage::copyWithZone() const {
    auto copy = std::make_shared<ADTChatMessage>();
    copy->m_idInDB = m_idInDB;
    copy->m_chatId = m_chatId;
    copy->m_strMessageBody = m_strMessageBody;
    copy->m_oppositeChaterId = m_oppositeChaterId;
    copy->m_strOppositeSideName = m_strOppositeSideName;
    copy->m_isFromSelf = m_isFromSelf;
    copy->m_contentType = m_contentType;
    copy->m_messageStatus = m_messageStatus;
    copy->m_strMediaPath = m_strMediaPath;
    copy->m_duration = m_duration;
    copy->m_timeLabState = m_timeLabState;
    copy->m_strBelongToDuration = m_strBelongToDuration;
    copy->m_chatType = m_chatType;
    copy->m_strShiftedMsg = m_strShiftedMsg;
    copy->m_strFileId = m_strFileId;
    copy->m_unReadCount = m_unReadCount;
    copy->m_msgid = m_msgid;
    copy->m_isInsertLastSection = m_isInsertLastSection;
    copy->m_strTimestamp = m_strTimestamp;
    copy->m_strIsNeedTop = m_strIsNeedTop;
    copy->m_image = m_image;
    // Unlike the other fields, this one is not taken from the source: the copy gets the time at
    // which it was made.
    copy->m_strTime = LocalTimeUtil::getCurrentTime();
    return copy;
}

}  // namespace lumesca
