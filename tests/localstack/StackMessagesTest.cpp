#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "StackFixture.h"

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

}  // namespace
}  // namespace lumesca::test
