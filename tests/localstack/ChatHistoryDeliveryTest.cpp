#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ChatHistory.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "platform/net/HttpClient.h"
#include "support/LoopbackBroker.h"
#include "support/LoopbackChatServer.h"
#include "support/RealTimeWait.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

using localstack::ChatHistory;
using localstack::kSeedParentId;
using localstack::kSeedTeacherId;

// The stack's chat server and broker handing over the seeded chat history of a school in a scratch folder.
class ChatHistoryDeliveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        store_ = localstack::SchoolStore::open(scratch_.path(), false, error);
        ASSERT_TRUE(store_) << error;
        auto frames = ChatHistory(*store_).framesByReceiver();
        ASSERT_TRUE(frames);
        localstack::serveChatHistory(chat, broker, std::move(*frames));
        for (const char* userId : {kSeedTeacherId, kSeedParentId}) {
            chat.addAccountUser(ChatHistory::chatAccountOf(userId), std::stoi(userId));
        }
    }

    // The chat login a client posts; whether the server accepted it.
    bool logIn(const std::string& account) {
        const auto reply = net::HttpClient().fetch(
            net::HttpRequest::postForm("http://" + chat.hostAndPort() + "/ClientAPI/checkuserpwd",
                                       {{"account", account}, {"userpwd", "any"}}),
            kRealTimeCeilingSeconds);
        const auto body = nlohmann::json::parse(reply.body, nullptr, false);
        return reply.succeeded() && body.is_object() && body.value("result", -1) == 0;
    }

    // The lines a user sent or received: a client shows both sides of its conversations.
    std::size_t linesOf(const std::string& userId) const {
        const auto lines = ChatHistory(*store_).lines();
        return static_cast<std::size_t>(std::ranges::count_if(
            lines, [&userId](const auto& line) { return line.toUser == userId || line.fromUser == userId; }));
    }

    LoopbackBroker broker;
    LoopbackChatServer chat{&broker};  // after the broker: it stops first

  private:
    ScratchDirectory scratch_{"lumesca-chat-history"};
    std::unique_ptr<localstack::SchoolStore> store_;
};

TEST_F(ChatHistoryDeliveryTest, EachLoginLeavesBothSidesOfTheUsersHistoryWaitingForTheConnectionThatFollows) {
    const std::string teacher = ChatHistory::chatAccountOf(kSeedTeacherId);
    const std::string parent = ChatHistory::chatAccountOf(kSeedParentId);
    ASSERT_GT(linesOf(kSeedTeacherId), 0u);
    ASSERT_GT(linesOf(kSeedParentId), 0u);
    EXPECT_EQ(broker.pendingFor(teacher), 0u) << "nothing before a login";

    // The history is at the broker when the login's reply comes, so the broker hands it over right behind
    // the CONNACK of the connection the reply leads to.
    ASSERT_TRUE(logIn(teacher));
    EXPECT_EQ(broker.pendingFor(teacher), linesOf(kSeedTeacherId));
    EXPECT_EQ(broker.pendingFor(parent), 0u) << "the parent's history waits for the parent's own login";
    ASSERT_TRUE(logIn(parent));
    EXPECT_EQ(broker.pendingFor(parent), linesOf(kSeedParentId));

    // A login from a fresh sandbox gets it again; a client that has it takes each text once, by its id.
    ASSERT_TRUE(logIn(teacher));
    EXPECT_EQ(broker.pendingFor(teacher), 2 * linesOf(kSeedTeacherId));
}

}  // namespace
}  // namespace lumesca::test
