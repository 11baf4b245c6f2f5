/*
 * Covers turning server JSON into chat messages, counters, children and login records, along with
 * copying messages and sorting contacts. The pushed-message test runs a table of inputs through
 * one decoder and compares every case against the same set of fields. Decoding also draws on state
 * outside the JSON: the manual clock and the device's time zone for message times, and the stored
 * login and the configured gateway for children. These must be in place before the decode call.
 * Missing or null text is expected to become an empty string.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DeviceZoneFixture.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/AutoLoginInfoDTO.h"
#include "foundation/LoginReturnInfoDTO.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/NewMsgModel.h"
#include "foundation/SortByFirstChat.h"
#include "support/ScopedConfig.h"

namespace lumesca {
namespace {

using nlohmann::json;

// The manual clock's start, 2016-05-04 13:07:09 UTC, on a device in Shanghai.
constexpr const char* kPushedAt = "2016-05-04 21:07:09";

class ChatRecordsTest : public test::DeviceZoneFixture {};

// One pushed message and the fields expected from it. The text members are plain pointers, so any
// string they point into must outlive the table.
struct PushedCase {
    const char* name;
    json pushed;
    int contentType;
    int chatType;
    const char* chatId;
    const char* body;
    std::int64_t duration;
    const char* mediaPath;
};

TEST_F(ChatRecordsTest, PushedMessagesDecodeTheirKindConversationAndContent) {
    const json from = {{"id", "1034_9"}, {"name", "王老师"}};
    // Longitude comes before latitude in the centre and the marker, although the message lists
    // latitude first.
    const char* map =
        "http://api.map.baidu.com/"
        "staticimage?center=116.4,39.9&width=120&height=80&zoom=12&&markers=116.4,39.9"
        "&markerStyles=-1,http://api.map.baidu.com/images/marker_red.png,-1";
    // A location has no kind of its own: it is sent as txt and recognised by the position_yn_msg
    // marker in its content. This string must stay alive while the cases are used, because one of
    // them keeps a pointer into it.
    const std::string location = R"({"position_yn_msg":"1","latitude":"39.9","longitude":"116.4"})";
    // A group_id, as text or number, makes chat type 1 and becomes the chat id; without one the
    // type is 0 and the sender's id is used. Audio content is split at its comma, so a leading
    // "12," gives a duration of 12 and the rest becomes the body. Without that number the duration
    // is 0 and the whole content is the body. Unknown or absent kinds become 9. Content with the
    // location marker but no usable coordinates keeps kind 6 and has no map.
    const std::vector<PushedCase> cases = {
        {"group text",
         {{"content_type", "txt"}, {"content", "hi"}, {"group_id", "1034123"}, {"from", from}},
         1,
         1,
         "1034123",
         "hi",
         0,
         ""},
        {"group id as a number",
         {{"content_type", "txt"}, {"content", "hi"}, {"group_id", 1034123}, {"from", from}},
         1,
         1,
         "1034123",
         "hi",
         0,
         ""},
        {"one-to-one text",
         {{"content_type", "txt"}, {"content", "hi"}, {"from", from}},
         1,
         0,
         "1034_9",
         "hi",
         0,
         ""},
        {"audio",
         {{"content_type", "audio"}, {"content", "12,http://v.test/a.spx"}, {"from", from}},
         2,
         0,
         "1034_9",
         "http://v.test/a.spx",
         12,
         ""},
        {"audio without a length",
         {{"content_type", "audio"}, {"content", "http://v.test/a.spx"}, {"from", from}},
         2,
         0,
         "1034_9",
         "http://v.test/a.spx",
         0,
         ""},
        {"picture",
         {{"content_type", "picture"}, {"content", "p.jpg"}, {"from", from}},
         3,
         0,
         "1034_9",
         "p.jpg",
         0,
         ""},
        {"homework",
         {{"content_type", "homework"}, {"content", "hw"}, {"from", from}},
         4,
         0,
         "1034_9",
         "hw",
         0,
         ""},
        {"unknown kind",
         {{"content_type", "video"}, {"content", "v"}, {"from", from}},
         9,
         0,
         "1034_9",
         "v",
         0,
         ""},
        {"no kind", {{"content", "v"}, {"from", from}}, 9, 0, "1034_9", "v", 0, ""},
        {"location",
         {{"content_type", "txt"}, {"content", location}, {"from", from}},
         6,
         0,
         "1034_9",
         location.c_str(),
         0,
         map},
        {"location too short",
         {{"content_type", "txt"}, {"content", "position_yn_msg:1"}, {"from", from}},
         6,
         0,
         "1034_9",
         "position_yn_msg:1",
         0,
         ""},
        {"location that is not a number",
         {{"content_type", "txt"},
          {"content", R"({"position_yn_msg":"1","a":"1&x=2","b":"3"})"},
          {"from", from}},
         6,
         0,
         "1034_9",
         R"({"position_yn_msg":"1","a":"1&x=2","b":"3"})",
         0,
         ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto message = ADTChatMessage::initWithDic(entry.pushed);
        EXPECT_EQ(message->m_contentType, entry.contentType);
        EXPECT_EQ(message->m_chatType, entry.chatType);
        EXPECT_EQ(message->m_chatId, entry.chatId);
        EXPECT_EQ(message->m_strMessageBody, entry.body);
        // The content is also kept exactly as sent, so for audio it still includes the length that
        // was cut from the body.
        EXPECT_EQ(message->m_strShiftedMsg, entry.pushed["content"]);
        EXPECT_EQ(message->m_duration, entry.duration);
        EXPECT_EQ(message->m_strMediaPath, entry.mediaPath);
        EXPECT_EQ(message->m_oppositeChaterId, "1034_9");
        EXPECT_EQ(message->m_strOppositeSideName, "王老师");
        // The pushed JSON holds no time, so the message is stamped with the device's local time on
        // arrival.
        EXPECT_EQ(message->m_strTime, kPushedAt);
        EXPECT_EQ(message->m_isFromSelf, 0);
        EXPECT_EQ(message->m_messageStatus, ChatMessageStatus::Unread);
        EXPECT_EQ(message->m_timeLabState, 0);
        EXPECT_FALSE(message->m_isInsertLastSection);
        EXPECT_EQ(message->m_strIsNeedTop, "");
    }
}

TEST_F(ChatRecordsTest, APushedMessageWithoutSenderOrContentStillDecodes) {
    // A null sender and absent content leave empty strings, while the kind is still read from
    // content_type.
    const auto message = ADTChatMessage::initWithDic(json{{"content_type", "txt"}, {"from", nullptr}});
    EXPECT_EQ(message->m_contentType, 1);
    EXPECT_EQ(message->m_chatId, "");
    EXPECT_EQ(message->m_strMessageBody, "");
    // Input that is not a JSON object falls back to the kind used for unknown messages.
    EXPECT_EQ(ADTChatMessage::initWithDic(json::array())->m_contentType, ChatContentType::OtherPushed);
}

TEST_F(ChatRecordsTest, ACopyIsStampedAnewAndStartsItsMarksAfresh) {
    // The source gets values that differ from what a fresh copy should have where fields are
    // reset, so a field copied by mistake would show.
    ADTChatMessage source;
    source.m_idInDB = "77";
    source.m_chatId = "1034123";
    source.m_strMessageBody = "body";
    source.m_contentType = ChatContentType::Audio;
    source.m_duration = 9;
    source.m_timeLabState = 1;
    source.m_strBelongToDuration = "2016-05-04 21:8";
    source.m_unReadCount = 4;
    source.m_isInsertLastSection = false;
    source.m_strTimestamp = "1462367229";
    source.m_strIsNeedTop = "1";
    source.m_strTime = "2015-01-01 00:00:00";
    source.m_isScrollToBottom = true;
    source.m_isSearched = true;
    source.attid = "a";

    // The clock starts at second 09, so a copy made five seconds later must be stamped 21:07:14,
    // whatever time the source holds.
    clock().advance(5);
    const auto copy = source.copyWithZone();
    EXPECT_EQ(copy->m_idInDB, "77");
    EXPECT_EQ(copy->m_chatId, "1034123");
    EXPECT_EQ(copy->m_strMessageBody, "body");
    EXPECT_EQ(copy->m_duration, 9);
    EXPECT_EQ(copy->m_timeLabState, 1);
    EXPECT_EQ(copy->m_strBelongToDuration, "2016-05-04 21:8");
    EXPECT_EQ(copy->m_unReadCount, 4);
    EXPECT_FALSE(copy->m_isInsertLastSection);
    EXPECT_EQ(copy->m_strTimestamp, "1462367229");
    EXPECT_EQ(copy->m_strIsNeedTop, "1");
    EXPECT_EQ(copy->m_strTime, "2016-05-04 21:07:14");
    // The scroll mark, the search mark and attid start empty in the copy, unlike the fields
    // checked above, which are carried over.
    EXPECT_FALSE(copy->m_isScrollToBottom);
    EXPECT_FALSE(copy->m_isSearched);
    EXPECT_EQ(copy->attid, "");
}

TEST(SortByFirstChatTest, EntriesSortByTheInitialOfTheirFirstContactWithUnindexedOnesLast) {
    std::vector<SortByFirstChat::ContacterEntry> entries;
    // The names mix Chinese, both cases of Latin, a digit and an empty name. The last two have no
    // letter to sort under.
    for (const char* name : {"王", "anna", "7", "", "李", "Bob"}) {
        auto contact = std::make_shared<ADTIMContacter>();
        contact->m_strName = name;
        // Each entry is a list of contacts, and its first contact decides its place.
        entries.push_back({contact});
    }
    const auto sorted = SortByFirstChat::sortedFriendArray(entries);
    std::vector<std::string> names;
    std::string letters;
    for (const auto& entry : sorted) {
        names.push_back(entry.front()->m_strName);
        letters += entry.front()->m_firstChar;
    }
    // Only the first four names are compared, which leaves the order of the two unindexed entries
    // open.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"anna", "Bob", "李", "王"}));
    // Latin names get an upper-case initial and Chinese ones a lower-case pinyin initial, so 李
    // gives l and 王 gives w. The digit and the empty name both get #.
    EXPECT_EQ(letters.substr(0, 4), "ABlw");
    EXPECT_EQ(letters.substr(4), "##");
    // An entry without contacts must pass through the sort, even though it has no first contact to
    // read.
    EXPECT_TRUE(SortByFirstChat::sortedFriendArray({{}}).front().empty());
}

TEST(NewMsgModelTest, CounterFieldsBecomeTextAndTheCountStaysAsSent) {
    const auto model =
        NewMsgModel::initWithDic(json{{"type", 1}, {"id", "120"}, {"classid", 31}, {"num", 3}});
    EXPECT_EQ(model.strType, "1");
    EXPECT_EQ(model.strId, "120");
    EXPECT_EQ(model.strClassId, "31");
    // The count stays a JSON value: the number 3 remains a number, and an absent count is null
    // rather than empty text or zero.
    EXPECT_EQ(model.num, 3);
    const auto empty = NewMsgModel::initWithDic(json{{"type", nullptr}});
    EXPECT_EQ(empty.strType, "");
    EXPECT_TRUE(empty.num.is_null());
}

class LoginRecordsTest : public test::DeviceZoneFixture {};

TEST_F(LoginRecordsTest, AChildDecodesUnderTheLoggedInParentWithItsAvatarOnTheGateway) {
    test::ScopedConfig gateway(json{{"servers", {{"terminalGateway", "127.0.0.1:18080"}}}});
    // The parent id is not in the child's JSON. It comes from this stored login, where it is a
    // number, and is expected as the text 5001.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", 5001}, {"userType", 3}}));
    LoginUserChildrenInfoDTO child;
    // The date arrives under the key modifydDate and lands in modifyDate, so the key must keep
    // that spelling. The avatar is sent as a relative path, which gets the gateway and a share
    // folder put in front.
    child.encodeFromDictionary(json{{"id", 42},
                                    {"name", "小明"},
                                    {"cavatar", "head/42.png"},
                                    {"modifydDate", "2016-05-01"},
                                    {"kindred", "父亲"},
                                    {"classname", nullptr}});
    EXPECT_EQ(child.childrenId, "42");
    EXPECT_EQ(child.childrenName, "小明");
    EXPECT_EQ(child.parentId, "5001");
    EXPECT_EQ(child.childHeadImgUrl, "http://127.0.0.1:18080/Tarnwell_share/head/42.png");
    EXPECT_EQ(child.modifyDate, "2016-05-01");
    EXPECT_EQ(child.kindred, "父亲");
    EXPECT_EQ(child.className, "");

    LoginUserChildrenInfoDTO withoutAvatar;
    // An empty avatar must stay empty; otherwise the child would get an address made of the prefix
    // alone.
    withoutAvatar.encodeFromDictionary(json{{"cavatar", ""}});
    EXPECT_EQ(withoutAvatar.childHeadImgUrl, "");
}

TEST(LoginRecordsDecodingTest, RepliesFillTheirTextFieldsAndSavedLoginsOnlyTheirIdentity) {
    LoginReturnInfoDTO reply;
    reply.encodeFromDictionary(json{{"userId", 7}, {"userName", "O'Neil"}, {"isChat", nullptr}});
    EXPECT_EQ(reply.userId, "7");
    EXPECT_EQ(reply.userName, "O'Neil");
    EXPECT_EQ(reply.isChat, "");

    AutoLoginInfoDTO saved;
    // All four values are supplied, but only the user id and the token are taken over. The
    // password and the automatic login mark stay empty, so code that needs them must set them
    // itself.
    saved.encodeFromDictionary(
        json{{"userId", 7}, {"token", "t"}, {"password", "secret"}, {"isAutoLogin", "1"}});
    EXPECT_EQ(saved.userId, "7");
    EXPECT_EQ(saved.token, "t");
    EXPECT_EQ(saved.password, "");
    EXPECT_EQ(saved.isAutoLogin, "");
}

}  // namespace
}  // namespace lumesca
