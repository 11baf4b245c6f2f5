#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/chrono.h>

#include <nlohmann/json.hpp>

#include "StackFixture.h"
#include "foundation/ZonedTime.h"
#include "platform/os/Device.h"

namespace lumesca::test {
namespace {

// The home-school messages as the stack keeps them beyond their text: the voice note's length and a
// notice's vote.
class StackMessagesTest : public StackFixture {
  protected:
    using Send = std::function<void(Outcome&)>;

    // The reply of one client call, or nothing when it failed.
    std::optional<nlohmann::json> replyOf(const Send& send) {
        Outcome outcome;
        send(outcome);
        EXPECT_TRUE(waitFor(outcome));
        return outcome.reply;
    }

    std::optional<nlohmann::json> parentDetail(const std::string& messageId, const std::string& childId) {
        return replyOf([&](Outcome& o) {
            client().getParentMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
                messageId, "1", "2", childId, o.success(), o.failure());
        });
    }

    bool vote(const std::string& messageId, const std::string& option, const std::string& childId) {
        const auto reply = replyOf([&](Outcome& o) {
            client().sendVote_voteOption_childrenId_successBlock_failedBolck(messageId, option, childId,
                                                                             o.success(), o.failure());
        });
        return reply && reply->value("result", "") == "1";
    }
};

TEST_F(StackMessagesTest, AVoiceNoteKeepsTheLengthItWasSentWith) {
    const auto sent = replyOf([](Outcome& o) {
        client()
            .sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
                "2", "31", "", "", "听一听今天的朗读。", "", "https://127.0.0.1/files/voice.spx", "", 7, "",
                0, o.success(), o.failure());
    });
    ASSERT_TRUE(sent && sent->contains("id")) << (sent ? sent->dump() : "no reply");
    const auto detail = replyOf([&](Outcome& o) {
        client().getMessageDetail_type_smsMessageType_successBlock_failedBolck(
            sent->at("id").get<std::string>(), "1", "2", o.success(), o.failure());
    });
    ASSERT_TRUE(detail);
    const auto& attachments = detail->at("data").at("msgAttachment");
    ASSERT_EQ(attachments.size(), 1U) << detail->dump();
    EXPECT_EQ(attachments[0].value("attachmentType", ""), "1");
    EXPECT_EQ(attachments[0].value("voiceTime", ""), "7");
}

// "yyyy-MM-dd HH:mm" of now on a clock of `zone`, as the phone shows it.
std::string stackMessagesMinuteIn(const std::string& zone) {
    const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const CivilTime civil = civilTime(now, zone);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", civil.year, civil.month, civil.day, civil.hour, civil.minute);
}

// A homework sent now reads, in its detail, the time the phone's clock shows, whichever zone the phone is in
// (here zones far from the machine's on either side).
TEST_F(StackMessagesTest, AHomeworksSendTimeIsWhatThePhonesClockShows) {
    for (const std::string zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        SCOPED_TRACE(zone);
        os::Device::current().setTimeZone(zone);
        const std::string before = stackMessagesMinuteIn(zone);
        const auto sent = replyOf([](Outcome& o) {
            client()
                .sendMessage_classroomIds_userIds_subjectId_messageContent_picUrls_voiceUrl_timing_voicenum_voteJson_issendself_successBlock_failedBolck(
                    "14", "31", "", "", "数学：完成练习册第12页。", "", "", "", 0, "", 0, o.success(), o.failure());
        });
        const std::string after = stackMessagesMinuteIn(zone);
        ASSERT_TRUE(sent && sent->contains("id")) << (sent ? sent->dump() : "no reply");
        const auto detail = replyOf([&](Outcome& o) {
            client().getMessageDetail_type_smsMessageType_successBlock_failedBolck(
                sent->at("id").get<std::string>(), "1", "14", o.success(), o.failure());
        });
        ASSERT_TRUE(detail);
        const std::string sendTime = detail->at("data").value("sendTime", "");
        ASSERT_GE(sendTime.size(), before.size()) << detail->dump();
        EXPECT_GE(sendTime.substr(0, before.size()), before);
        EXPECT_LE(sendTime.substr(0, after.size()), after);
    }
}

// The seeded meeting notice asks each family whether it comes; a parent of two children in the class has a
// vote to give until both have voted, and each vote is counted under its option with the voter's name.
TEST_F(StackMessagesTest, AParentVotesOnTheSeededNoticeForEachChildAndTheCountsFollow) {
    logInAs(localstack::kSeedParentAccount, "3");
    const auto before = parentDetail("1", "7001");
    ASSERT_TRUE(before);
    const auto& options = before->at("data").at("voteJson");
    ASSERT_EQ(options.size(), 2U) << before->dump();
    EXPECT_EQ(options[0].value("voteNum", ""), "1") << "the seeded family's vote";
    EXPECT_EQ(before->at("data").value("voteStatus", ""), "0");

    ASSERT_TRUE(vote("1", "B", "7001"));
    const auto oneVoted = parentDetail("1", "7001");
    ASSERT_TRUE(oneVoted);
    EXPECT_EQ(oneVoted->at("data").at("voteJson")[1].value("voteNum", ""), "1");
    EXPECT_EQ(oneVoted->at("data").at("voteJson")[1].at("userList")[0].value("userName", ""), "李妈妈");
    EXPECT_EQ(oneVoted->at("data").value("voteStatus", ""), "0") << "the second child has not voted";

    ASSERT_TRUE(vote("1", "A", "7002"));
    const auto bothVoted = parentDetail("1", "7002");
    ASSERT_TRUE(bothVoted);
    EXPECT_EQ(bothVoted->at("data").at("voteJson")[0].value("voteNum", ""), "2");
    EXPECT_EQ(bothVoted->at("data").value("voteStatus", ""), "1");
    EXPECT_FALSE(vote("1", "A", "7003")) << "a child of another family";
}

// The sent-message detail's totals and its delivery list tell one story: each child the message reached is
// one row of the list, and the delivered and failed counts are its rows in those states.
TEST_F(StackMessagesTest, ASentMessagesTotalsAgreeWithItsDeliveryList) {
    struct Case {
        std::string messageId;
        int total;
        int delivered;
        int failed;
    };
    const std::vector<Case> cases{
        {"1", 3, 2, 1},  // the meeting notice: one family's text failed
        {"2", 3, 2, 0},  // the first homework: one text still on its way
        {"4", 3, 3, 0},  // the second class's notice: all delivered
    };
    for (const Case& one : cases) {
        SCOPED_TRACE("message " + one.messageId);
        const auto detail = replyOf([&](Outcome& o) {
            client().getMessageNewDetail_type_smsMessageType_successBlock_failedBolck(
                one.messageId, "2", "2", o.success(), o.failure());
        });
        ASSERT_TRUE(detail && detail->contains("data")) << (detail ? detail->dump() : "no reply");
        const auto& data = detail->at("data");
        EXPECT_EQ(data.value("totalNum", ""), std::to_string(one.total));
        EXPECT_EQ(data.value("successNum", ""), std::to_string(one.delivered));
        EXPECT_EQ(data.value("failNum", ""), std::to_string(one.failed));

        const auto list = replyOf([&](Outcome& o) {
            client().getMessageStutasList_successBlock_failedBolck(one.messageId, o.success(), o.failure());
        });
        ASSERT_TRUE(list && list->contains("data")) << (list ? list->dump() : "no reply");
        int rows = 0;
        int delivered = 0;
        int failed = 0;
        for (const auto& row : list->at("data")) {
            ++rows;
            EXPECT_FALSE(row.value("userName", "").empty()) << row.dump();
            const int state = row.value("stutas", -1);
            delivered += state == 1 ? 1 : 0;
            failed += state >= 2 ? 1 : 0;
        }
        EXPECT_EQ(rows, one.total);
        EXPECT_EQ(delivered, one.delivered);
        EXPECT_EQ(failed, one.failed);
    }
}

// A teacher's inbox opens on the current month and asks for kind "6", which names no kind: what the school's
// office sent the teacher by name is there, dated this month, and its detail opens.
TEST_F(StackMessagesTest, TheTeachersInboxHoldsWhatTheOfficeSentThemThisMonth) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto inbox = replyOf([&](Outcome& o) {
        client().getMessageList_searchPage_type_keyValue_smsMessageType_successBlock_failedBolck(
            fmt::format("{:%Y%m}", now), "1", "3", "", "6", o.success(), o.failure());
    });
    ASSERT_TRUE(inbox && inbox->contains("data")) << (inbox ? inbox->dump() : "no reply");
    const auto& rows = inbox->at("data");
    ASSERT_FALSE(rows.empty()) << inbox->dump();
    for (const auto& row : rows) {
        EXPECT_EQ(row.value("recvTime", "").substr(0, 7), fmt::format("{:%Y-%m}", now)) << row.dump();
        EXPECT_NE(row.value("sendUserId", ""), localstack::kSeedTeacherId) << "the teacher's own message";
    }
    const auto detail = replyOf([&](Outcome& o) {
        client().getParentMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
            rows[0].value("id", ""), "1", rows[0].value("messageType", ""), "0", o.success(), o.failure());
    });
    ASSERT_TRUE(detail && detail->contains("data")) << (detail ? detail->dump() : "no reply");
    EXPECT_EQ(detail->at("data").value("msgContent", ""), rows[0].value("messageContent", ""));
}

// A list shows the month it asks for: the school's messages, all sent this month, are in this month's lists
// and in a list that names no month, and last month's lists are empty.
TEST_F(StackMessagesTest, TheListsShowTheMonthTheyAskFor) {
    using namespace std::chrono;
    // The months of the phone's clock, which the school stamps by as well.
    const auto now = duration<double>(system_clock::now().time_since_epoch()).count();
    const CivilTime civil = civilTime(now, deviceTimeZoneId());
    const year_month_day today{year(civil.year), month(civil.month), day(civil.day)};
    const year_month_day lastMonth{today.year() / today.month() / 1 - months(1)};
    const std::string thisMonthText =
        fmt::format("{:04}{:02}", static_cast<int>(today.year()), static_cast<unsigned>(today.month()));
    const std::string lastMonthText = fmt::format("{:04}{:02}", static_cast<int>(lastMonth.year()),
                                                  static_cast<unsigned>(lastMonth.month()));
    struct Case {
        std::string list;
        std::string kinds;
        std::string month;
        bool holdsSome;
    };
    const std::vector<Case> cases = {
        {"2", "2,3,4,14", thisMonthText, true},
        {"2", "2,3,4,14", lastMonthText, false},
        {"2", "2,3,4,14", "", true},
        {"3", "6", thisMonthText, true},
        {"3", "6", lastMonthText, false},
    };
    for (const Case& asked : cases) {
        SCOPED_TRACE("list " + asked.list + " month \"" + asked.month + "\"");
        const auto reply = replyOf([&](Outcome& o) {
            client().getMessageList_searchPage_type_keyValue_smsMessageType_successBlock_failedBolck(
                asked.month, "1", asked.list, "", asked.kinds, o.success(), o.failure());
        });
        ASSERT_TRUE(reply && reply->contains("data")) << (reply ? reply->dump() : "no reply");
        EXPECT_EQ(!reply->at("data").empty(), asked.holdsSome) << reply->dump();
    }
}

}  // namespace
}  // namespace lumesca::test
