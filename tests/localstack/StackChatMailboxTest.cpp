#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChatHistory.h"
#include "ChatLinkClient.h"
#include "LocalStack.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "platform/net/HttpClient.h"
#include "support/RealTimeWait.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

using localstack::ChatHistory;
using localstack::kSeedParentId;
using localstack::kSeedTeacherId;

// The whole stack in this process over one school folder, started again as a run of lumesca-localstack is,
// with chat links that log in as the school's people.
class StackChatMailboxTest : public ::testing::Test {
  protected:
    void SetUp() override { start(true); }

    // Stops the stack and starts it again on the same folder.
    void restart() {
        stack_.reset();
        store_.reset();
        start(false);
    }

    // Logs the user's chat in as the client does, then connects its link with the session the login gave.
    std::unique_ptr<ChatLinkClient> online(const std::string& userId) const {
        const auto servers = stack_->clientConfiguration()["servers"];
        const std::string account = ChatHistory::chatAccountOf(userId);
        const auto reply = net::HttpClient().fetch(
            net::HttpRequest::postForm("http://" + servers["chatHttp"].get<std::string>() + "/ClientAPI/checkuserpwd",
                                       {{"account", account}, {"userpwd", "any"}}),
            kRealTimeCeilingSeconds);
        const auto body = nlohmann::json::parse(reply.body, nullptr, false);
        if (!reply.succeeded() || !body.is_object() || body.value("result", -1) != 0) {
            ADD_FAILURE() << "the chat login of " << account << " failed: " << reply.body;
            return nullptr;
        }
        auto link = std::make_unique<ChatLinkClient>();
        EXPECT_EQ(link->connect(servers["chatBroker"].get<std::string>(), account, body.value("sessionid", "")),
                  std::optional<std::uint8_t>(0))
            << account;
        return link;
    }

    // What the broker hands the link before a line the user sends to herself now, each acknowledged: what
    // waited for her when she connected, since the broker hands a client's lines over in order.
    std::vector<std::string> handedOver(ChatLinkClient& link, const std::string& userId) {
        const std::string self = ChatHistory::chatAccountOf(userId);
        const std::string marker = "marker-" + std::to_string(++markers_);
        EXPECT_TRUE(link.publish("u/m/" + self + "/" + self, marker));
        std::vector<std::string> payloads;
        while (const auto message = link.nextMessage({"u/m/"})) {
            if (message->payload == marker) {
                return payloads;
            }
            payloads.push_back(message->payload);
        }
        ADD_FAILURE() << "the link of " << self << " ended before its own line came back";
        return payloads;
    }

    // What waits for the user at her next connection.
    std::vector<std::string> waitingFor(const std::string& userId) {
        const auto link = online(userId);
        return link ? handedOver(*link, userId) : std::vector<std::string>{};
    }

    std::size_t historyLinesOf(const std::string& userId) const {
        const auto lines = ChatHistory(*store_).lines();
        return static_cast<std::size_t>(std::ranges::count_if(
            lines, [&userId](const auto& line) { return line.toUser == userId || line.fromUser == userId; }));
    }

  private:
    void start(bool afresh) {
        std::string error;
        store_ = localstack::SchoolStore::open(data_.path(), afresh, error);
        ASSERT_TRUE(store_) << error;
        stack_ = std::make_unique<localstack::LocalStack>(*store_, 0, data_.path());
    }

    ScratchDirectory data_{"lumesca-stack-chat-mailbox"};
    std::unique_ptr<localstack::SchoolStore> store_;
    std::unique_ptr<localstack::LocalStack> stack_;
    int markers_ = 0;
};

TEST_F(StackChatMailboxTest, TheSeededHistoryIsHandedOverOnceAcrossLoginsAndRestarts) {
    ASSERT_GT(historyLinesOf(kSeedTeacherId), 0u);
    ASSERT_GT(historyLinesOf(kSeedParentId), 0u);
    EXPECT_EQ(waitingFor(kSeedTeacherId).size(), historyLinesOf(kSeedTeacherId)) << "both sides of her chats";
    EXPECT_EQ(waitingFor(kSeedTeacherId).size(), 0u) << "a second login gets nothing again";
    restart();
    EXPECT_EQ(waitingFor(kSeedTeacherId).size(), 0u) << "nor does a login after a restart";
    EXPECT_EQ(waitingFor(kSeedParentId).size(), historyLinesOf(kSeedParentId))
        << "the parent, who never connected, still has hers";
}

TEST_F(StackChatMailboxTest, ALineToSomeoneWhoNeverConnectedWaitsForHerAcrossARestartAndComesOnce) {
    const std::string teacher = ChatHistory::chatAccountOf(kSeedTeacherId);
    const std::string parent = ChatHistory::chatAccountOf(kSeedParentId);
    const std::string line = "李小明今天作业完成得很好。";
    {
        const auto link = online(kSeedTeacherId);
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(link->publish("u/m/" + parent + "/" + teacher, line));
        // Her own line back tells that the broker took the one before it.
        handedOver(*link, kSeedTeacherId);
    }
    restart();
    const auto first = waitingFor(kSeedParentId);
    EXPECT_EQ(std::ranges::count(first, line), 1) << "the teacher's line waited for the parent's first login";
    EXPECT_EQ(first.size(), historyLinesOf(kSeedParentId) + 1) << "with her history, nothing else";
    restart();
    EXPECT_EQ(waitingFor(kSeedParentId).size(), 0u) << "handed over once";
}

}  // namespace
}  // namespace lumesca::test
