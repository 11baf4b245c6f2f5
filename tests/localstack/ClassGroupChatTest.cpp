#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChatHistory.h"
#include "ChatLinkClient.h"
#include "ClassChatGroups.h"
#include "LocalStack.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "platform/net/HttpClient.h"
#include "support/RealTimeWait.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

using localstack::ChatHistory;

// The whole stack in this process, with chat links that log in as the school's people.
class ClassGroupChatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        store_ = localstack::SchoolStore::open(data_.path(), true, error);
        ASSERT_TRUE(store_) << error;
        stack_ = std::make_unique<localstack::LocalStack>(*store_, 0, data_.path());
        const auto servers = stack_->clientConfiguration()["servers"];
        chatHttp_ = servers["chatHttp"].get<std::string>();
        chatBroker_ = servers["chatBroker"].get<std::string>();
        const auto children = store_->childrenOf(localstack::kSeedParentId);
        ASSERT_FALSE(children.empty());
        classId_ = children.front().classId;
    }

    // Logs the user's chat in as the client does, then connects its link with the session the login gave.
    std::unique_ptr<ChatLinkClient> online(const std::string& userId) {
        const std::string account = ChatHistory::chatAccountOf(userId);
        const auto reply = net::HttpClient().fetch(
            net::HttpRequest::postForm("http://" + chatHttp_ + "/ClientAPI/checkuserpwd",
                                       {{"account", account}, {"userpwd", "any"}}),
            kRealTimeCeilingSeconds);
        const auto body = nlohmann::json::parse(reply.body, nullptr, false);
        if (!reply.succeeded() || !body.is_object() || body.value("result", -1) != 0) {
            ADD_FAILURE() << "the chat login of " << account << " failed: " << reply.body;
            return nullptr;
        }
        auto link = std::make_unique<ChatLinkClient>();
        const auto code = link->connect(chatBroker_, account, body.value("sessionid", ""));
        EXPECT_EQ(code, std::optional<std::uint8_t>(0)) << account;
        return link;
    }

    std::string groupOf(const std::string& classId) const { return "1034" + classId; }

    ScratchDirectory data_{"lumesca-class-group-chat"};
    std::unique_ptr<localstack::SchoolStore> store_;
    std::unique_ptr<localstack::LocalStack> stack_;
    std::string chatHttp_;
    std::string chatBroker_;
    std::string classId_;
};

TEST_F(ClassGroupChatTest, EveryClassGroupHoldsItsTeachersAndParentsAndNobodyElse) {
    const auto groups = localstack::classChatGroupsOf(*store_);
    for (const auto& schoolClass : store_->classesOf(localstack::kSeedTeacherId)) {
        const auto found = groups.find(groupOf(schoolClass.id));
        ASSERT_NE(found, groups.end()) << schoolClass.id;
        // A teacher who also has a child in the class is one member, who gets each line once.
        std::set<std::string> expected;
        for (const auto& member : store_->membersOf(schoolClass.id)) {
            expected.insert(ChatHistory::chatAccountOf(member.userId));
        }
        EXPECT_EQ(found->second, std::vector<std::string>(expected.begin(), expected.end()))
            << schoolClass.id;
    }
}

TEST_F(ClassGroupChatTest, ALineToTheClassGroupReachesEveryMemberWhoIsOnlineAndNoOneOutsideTheClass) {
    const std::string group = groupOf(classId_);
    std::vector<std::string> members;
    for (const auto& member : store_->membersOf(classId_)) {
        if (std::ranges::find(members, member.userId) == members.end()) {
            members.push_back(member.userId);
        }
    }
    ASSERT_GE(members.size(), 2u) << "a teacher and at least one parent";
    std::vector<std::unique_ptr<ChatLinkClient>> links;
    for (const auto& userId : members) {
        links.push_back(online(userId));
        ASSERT_NE(links.back(), nullptr);
    }
    std::unique_ptr<ChatLinkClient> outsider;
    std::string outsiderAccount;
    for (const auto& account : store_->accounts()) {
        if (std::ranges::find(members, account.userId) == members.end() &&
            !store_->classesOf(account.userId).empty()) {
            outsiderAccount = ChatHistory::chatAccountOf(account.userId);
            outsider = online(account.userId);
            break;
        }
    }
    ASSERT_NE(outsider, nullptr) << "someone of another class";

    // The first member is a teacher: members come teachers first.
    const std::string topic = "g/m/" + group + "/" + ChatHistory::chatAccountOf(members.front());
    ASSERT_TRUE(links.front()->publish(topic, "明天带好雨具"));
    // The sender's own client gets the line back too: it takes it once, by its id.
    for (std::size_t index = 0; index < links.size(); ++index) {
        const auto received = links[index]->nextMessage({"g/m/"});
        ASSERT_TRUE(received) << members[index] << " never got the class's line";
        EXPECT_EQ(received->topic, topic);
        EXPECT_EQ(received->payload, "明天带好雨具");
    }
    // The broker routed the line before the outsider's own line to itself, which it hands on in order: a
    // class line for the outsider would come first.
    const std::string outsiderTopic = "u/m/" + outsiderAccount + "/" + outsiderAccount;
    ASSERT_TRUE(outsider->publish(outsiderTopic, "marker"));
    const auto first = outsider->nextMessage({"g/m/", outsiderTopic});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->topic, outsiderTopic);
}

}  // namespace
}  // namespace lumesca::test
