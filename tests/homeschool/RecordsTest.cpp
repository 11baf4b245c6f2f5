/*
 * Feeds JSON replies to the message records and checks what each decodes, along with the labels
 * derived from a message kind. Two rules for absent values run side by side: the outbox row uses
 * optional text, so a missing value differs from an empty one, while the member, summary, subject
 * and detail records fall back to empty text. In both, numbers become text, and lists or maps
 * where a text is expected count as absent. Each reply is decoded into a new record, so no value
 * carries over from another case.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "homeschool/HomeworkListOutboxListDTO.h"
#include "homeschool/LatestOneMessageDTO.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageKinds.h"
#include "homeschool/MessageUnRePlyListDTO.h"
#include "homeschool/MessageUnreadListDTO.h"
#include "homeschool/SubjectListDTO.h"

namespace lumesca {
namespace {

using nlohmann::json;

// Texts and numbers decode to text, so 14 and "14" end up equal, and an empty text stays a value.
// Null, a list and a map leave the field unset, even a list that holds one good text.
TEST(HomeworkListOutboxListDTOTest, KeepsNothingApartFromTheEmptyText) {
    struct Case {
        json value;
        std::optional<std::string> decoded;
    };
    const std::vector<Case> cases{
        {"1", "1"},
        {"", ""},
        {14, "14"},
        {1.5, "1.5"},
        {nullptr, std::nullopt},
        {json::array({"1"}), std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& [value, decoded] : cases) {
        SCOPED_TRACE(value.dump());
        HomeworkListOutboxListDTO row;
        // The same value goes into three fields at once, to show that they share one decoding
        // rule.
        row.encodeFromDictionary({{"isCancle", value}, {"messageType", value}, {"id", value}});
        EXPECT_EQ(row.isCancle, decoded);
        EXPECT_EQ(row.messageType, decoded);
        EXPECT_EQ(row.dataMarkId, decoded);
    }
    HomeworkListOutboxListDTO missing;
    missing.encodeFromDictionary(json::object());
    EXPECT_FALSE(missing.recvTime);
    // An unset optional equals neither text, so code that compares with "1" or "0" falls through
    // both branches.
    EXPECT_FALSE(missing.isCancle == "1" || missing.isCancle == "0") << "neither cancellable nor sent";
}

// The numbers in the reply, such as id 901 and readFlag 0, must arrive as "901" and "0"; a zero is
// a value here, not an absence.
TEST(HomeworkListOutboxListDTOTest, EveryFieldComesFromItsKeyAndNonMapsLeaveTheRowUnset) {
    HomeworkListOutboxListDTO row;
    row.encodeFromDictionary(json::parse(R"({
        "id": 901, "subjectName": "数学", "recvTime": "2016-05-03 08:30:00", "sendUserId": 6001,
        "sendUserName": "张老师", "recvUserName": "一班;二班", "messageContent": "明天带尺子",
        "readFlag": 0, "messageType": 14, "isCancle": "1"})"));
    EXPECT_EQ(row.dataMarkId, "901");
    EXPECT_EQ(row.subjectName, "数学");
    EXPECT_EQ(row.recvTime, "2016-05-03 08:30:00");
    EXPECT_EQ(row.sendUserId, "6001");
    EXPECT_EQ(row.sendUserName, "张老师");
    EXPECT_EQ(row.recvUserName, "一班;二班");
    EXPECT_EQ(row.messageContent, "明天带尺子");
    EXPECT_EQ(row.readFlag, "0");
    EXPECT_EQ(row.messageType, MessageKinds::kHomework);
    EXPECT_EQ(row.isCancle, "1");

    // None of these is a map, so decoding must leave the row unset without throwing. The list is
    // not unwrapped, although the map inside it has an id.
    for (const json& notAMap : {json(nullptr), json::array({json::object({{"id", "1"}})}), json("id")}) {
        HomeworkListOutboxListDTO untouched;
        untouched.encodeFromDictionary(notAMap);
        EXPECT_FALSE(untouched.dataMarkId);
    }
}

// Kinds are compared as text, never as numbers: "014" and "14 " are not homework. An unknown kind
// gives no tag on a sent card, 回复 on a received one and nothing in compact form.
TEST(MessageKindsTest, TagsComparedAsWholeTexts) {
    struct Case {
        std::string kind;
        std::string sent;
        std::string received;
        std::string compact;
    };
    // The three tags do not follow from each other: "4" has a card tag but no compact one, while
    // "10" has no sent tag yet the compact tag of a notice.
    const std::vector<Case> cases{
        {"2", "通知", "通知", "[通知]"}, {"3", "评语", "评语", "[评语]"}, {"4", "成绩", "成绩", ""},
        {"14", "作业", "作业", "[作业]"}, {"10", "", "回复", "[通知]"},   {"1", "", "回复", ""},
        {"014", "", "回复", ""},           {"14 ", "", "回复", ""},         {"", "", "回复", ""},
    };
    for (const auto& shown : cases) {
        SCOPED_TRACE(shown.kind);
        EXPECT_EQ(MessageKinds::sentCardTag(shown.kind), shown.sent);
        EXPECT_EQ(MessageKinds::receivedCardTag(shown.kind), shown.received);
        EXPECT_EQ(MessageKinds::compactTag(shown.kind), shown.compact);
    }
    // Titles have a table of their own too: "1" has a title though it has no sent tag, and "4" has
    // a tag but no title.
    EXPECT_EQ(MessageKinds::detailTitle("1"), "办公短息详情");
    EXPECT_EQ(MessageKinds::detailTitle("14"), "作业详情");
    EXPECT_EQ(MessageKinds::detailTitle("4"), "");
}

TEST(MessageMemberRecordsTest, MembersSummariesAndSubjectsDefaultToTheEmptyText) {
    // A null name and a list for the phone both have to end as empty text.
    const json member = json::parse(R"({"userId": 12, "userName": null, "picture": "a.png", "phone": [1]})");
    MessageUnreadListDTO unread;
    unread.encodeFromDictionary(member);
    MessageUnRePlyListDTO unreplied;
    unreplied.encodeFromDictionary(member);
    // Both records are checked through their common base. The casts give the list a single element
    // type, which the loop needs to deduce it.
    for (const MessageMemberDTO* row : {static_cast<const MessageMemberDTO*>(&unread),
                                        static_cast<const MessageMemberDTO*>(&unreplied)}) {
        EXPECT_EQ(row->userId, "12");
        EXPECT_EQ(row->userName, "");
        EXPECT_EQ(row->picture, "a.png");
        EXPECT_EQ(row->phone, "");
        EXPECT_NE(row->flag, "1") << "no flag: neither read nor replied";
    }

    LatestOneMessageDTO latest;
    latest.encodeFromDictionary(json::parse(
        R"({"smsMessageType": 2, "messageId": "77", "messageContent": "开会", "sendTime": "2016-05-01"})"));
    EXPECT_EQ(latest.smsMessageType, "2");
    EXPECT_EQ(latest.messageId, "77");
    EXPECT_EQ(latest.messageContent, "开会");
    EXPECT_EQ(latest.sendTime, "2016-05-01");
    EXPECT_EQ(latest.readFlag, "");

    SubjectListDTO subject;
    subject.encodeFromDictionary(json::parse(R"({"id": 3, "name": "英语"})"));
    EXPECT_EQ(subject.subjectId, "3");
    EXPECT_EQ(subject.subjectName, "英语");
}

// An attachment is a photo only when its type is "0", sent as text or as a number. Anything else
// is a voice, including a missing type and "00", so the five maps split into two photos and three
// voices; the entry that is not a map is dropped. Order within each list follows the reply.
TEST(MessageDetailHomeAndSchoolDTOTest, TextsAttachmentsAndVotesDecode) {
    MessageDetailHomeAndSchoolDTO detail;
    detail.encodeFromDictionary(json::parse(R"({
        "subject": "语文", "sendName": "张老师", "sendPhone": 13800000000, "recvName": "一班;",
        "msgContent": "周五春游", "sendTime": "2016-05-03 08:30", "readNum": 12, "unReadNum": "3",
        "replyNum": null, "voteStatus": "0", "sendUserId": 6001, "presendTime": " ",
        "userGroupTypes": "1,2", "userGroupIds": "9,10",
        "msgAttachment": [
            {"attachmentType": "1", "attachmentUrl": "v1.spx", "voiceTime": 7},
            {"attachmentType": 0, "attachmentUrl": "p1.jpg"},
            {"attachmentUrl": "v2.spx"},
            {"attachmentType": "0", "attachmentUrl": "p2.jpg"},
            {"attachmentType": "00", "attachmentUrl": "v3.spx"},
            "not a map"
        ],
        "voteJson": [
            {"voteOption": "A", "voteContent": "去", "voteNum": 2, "messageId": 901,
             "userList": [{"userId": 1, "userName": "甲", "picture": "h.png"}, 5, {"userName": "乙"}]},
            {"voteOption": "B", "voteContent": "不去", "userList": "none"}
        ]})"));
    // The number is larger than 32 bits can hold, so it must not pass through a narrower integer
    // on its way to text.
    EXPECT_EQ(detail.sendPhone, "13800000000");
    EXPECT_EQ(detail.readNum, "12");
    EXPECT_EQ(detail.unReadNum, "3");
    EXPECT_EQ(detail.replyNum, "");
    EXPECT_EQ(detail.unReplyNum, "");
    EXPECT_EQ(detail.sendUserId, "6001");
    EXPECT_EQ(detail.userGroupIds, "9,10");
    EXPECT_FALSE(detail.hasPresendTime()) << "a single blank is no timed send";

    std::vector<std::string> photos;
    for (const auto& photo : detail.msgAttachmentPicture) {
        photos.push_back(photo->attachmentUrl);
    }
    std::vector<std::string> voices;
    for (const auto& voice : detail.msgAttachmentVoice) {
        voices.push_back(voice->attachmentUrl);
    }
    EXPECT_EQ(photos, (std::vector<std::string>{"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(voices, (std::vector<std::string>{"v1.spx", "v2.spx", "v3.spx"}));
    EXPECT_EQ(detail.msgAttachmentVoice.front()->voiceTime, "7");
    // The second voice is v2.spx, which came without a type: the field stays empty, yet it is
    // still sorted among the voices.
    EXPECT_EQ(detail.msgAttachmentVoice[1]->attachmentType, "");

    ASSERT_EQ(detail.voteJson.size(), 2u);
    const auto& first = *detail.voteJson[0];
    EXPECT_EQ(first.voteNum, "2");
    EXPECT_EQ(first.messageId, "901");
    EXPECT_FALSE(first.isSelected);
    ASSERT_EQ(first.userList.size(), 2u) << "the number among the voters is left out";
    EXPECT_EQ(first.userList[0]->userId, "1");
    EXPECT_EQ(first.userList[1]->userName, "乙");
    EXPECT_EQ(first.userList[1]->picture, "");
    // A text in place of the voter list gives no voters, but the option itself is kept.
    EXPECT_TRUE(detail.voteJson[1]->userList.empty());
    // A vote is offered here because voteStatus is "0" and there are options to choose from.
    EXPECT_TRUE(detail.offersVote());
}

TEST(MessageDetailHomeAndSchoolDTOTest, ListsThatAreMissingOrNotListsAreEmpty) {
    // The last form is a map that looks like one attachment; it must not be taken for a list of
    // one.
    const std::vector<std::optional<json>> notLists{std::nullopt, json(nullptr), json("p.jpg"),
                                                    json::object({{"attachmentType", "0"}})};
    for (const auto& notAList : notLists) {
        SCOPED_TRACE(notAList ? notAList->dump() : "missing");
        // voteStatus is "0" throughout, so a refused vote below can only come from the missing
        // options.
        json reply = {{"voteStatus", "0"}, {"presendTime", "2016-05-08 09:00"}};
        // For the first case both keys are left out altogether, which differs from sending them as
        // null.
        if (notAList) {
            reply["msgAttachment"] = *notAList;
            reply["voteJson"] = *notAList;
        }
        MessageDetailHomeAndSchoolDTO detail;
        detail.encodeFromDictionary(reply);
        EXPECT_TRUE(detail.msgAttachmentPicture.empty());
        EXPECT_TRUE(detail.msgAttachmentVoice.empty());
        EXPECT_TRUE(detail.voteJson.empty());
        EXPECT_FALSE(detail.offersVote()) << "no options, no vote even when not voted yet";
        EXPECT_TRUE(detail.hasPresendTime());
    }
    MessageDetailHomeAndSchoolDTO absent;
    absent.encodeFromDictionary(json::object());
    EXPECT_EQ(absent.subject, "");
    EXPECT_TRUE(absent.voteJson.empty());
}

}  // namespace
}  // namespace lumesca
