/*
 * Puts the chat manager on a loopback chat server and broker, with a teacher logged in to the
 * service and one class group and one parent contact stored. Setup leaves chat itself logged out,
 * so a test that needs the connection calls loginToChat first. Messages from others are then
 * built, framed and published through the broker, so they reach the teacher by the ordinary
 * receiving path. The manager, the database and the login are process-wide state, which is why
 * setup and teardown both reset the shared instances.
 */
#include "ChatManagerFixture.h"

#include <nlohmann/json.hpp>

#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYMessageFrame.h"
#include "support/UiFixture.h"

namespace lumesca::test {

void ChatManagerFixture::SetUp() {
    ChatKitFixture::SetUp();
    resetPlatformUiState();
    config_.emplace(nlohmann::json{{"servers",
                                    {{"chatHttp", chatServer.hostAndPort()},
                                     {"chatBroker", "127.0.0.1:" + std::to_string(broker.port())}}}});
    SqliteDataManager::resetSharedInstance();
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kTeacherId}, {"token", "tok-teacher"}, {"userType", "1"}, {"userName", "王老师"}}));
    chatServer.addAccountUser(kTeacherAccount, 5876);
    ASSERT_TRUE(sqliteADO::saveGroupToDB({{"classid", 301}, {"id", "301"}, {"name", kGroupName}}));
    ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(
        nlohmann::json::array({{{"userid", "6001"}, {"name", kParentName}, {"type", "1"}}}), kGroupId));
    IMServerManager::resetSharedInstanceForTesting(kit);
}

void ChatManagerFixture::TearDown() {
    // Lets go of the kit while the base fixture, whose teardown comes last, still holds it.
    IMServerManager::resetSharedInstanceForTesting(nullptr);
    SqliteDataManager::resetSharedInstance();
    config_.reset();
    resetPlatformUiState();
    ChatKitFixture::TearDown();
}

void ChatManagerFixture::loginToChat() {
    manager().loginIM();
    // Waits for both ends, the manager's own flag and the broker's view. A failed ASSERT leaves
    // only this helper, not the calling test.
    ASSERT_TRUE(driveUntil([&] { return manager().isImLogined() && broker.isConnected(kTeacherAccount); }));
    // Connected once CONNACK 0 has come through the session and, on the main loop, reached the manager.
    ASSERT_TRUE(driveUntil([&] { return !session->isWaitingForFirstData(); }));
    settle();
}

std::shared_ptr<halyard::VYMessageText> ChatManagerFixture::parentText(const std::string& text, bool group) {
    auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(group ? 1 : 0,
                                                                             group ? kGroupId : kTeacherAccount, text);
    // The factory takes only chat type, recipient and text, so the sender is filled in here.
    message->fromid = kParentAccount;
    return message;
}

void ChatManagerFixture::deliverFromParent(const halyard::VYMessagePtr& message, bool group) {
    deliverFrom(kParentAccount, message, group);
}

void ChatManagerFixture::deliverFrom(const std::string& sender, const halyard::VYMessagePtr& message,
                                     bool group) {
    const auto frame = halyard::VYMessageFrame::write(*message);
    ASSERT_TRUE(frame);
    // The flag picks only the topic and is not checked against the message, so pass the same value
    // to parentText. From the parent, a group line goes to "g/m/1034301/1034_6001" and a
    // one-to-one text to "u/m/1034_5876/1034_6001".
    const std::string topic = group ? std::string("g/m/") + kGroupId + "/" + sender
                                    : std::string("u/m/") + kTeacherAccount + "/" + sender;
    broker.publishTo(kTeacherAccount, topic, std::string(frame->begin(), frame->end()), 1);
}

std::vector<std::string> ChatManagerFixture::listedConversationIds() {
    std::vector<std::string> ids;
    // Tells an empty list from an answer that has not come yet.
    bool listed = false;
    halyard::VYChatManagerShared().getConversations_onCompleate(20, [&](auto conversations) {
        for (const auto& conversation : conversations) {
            ids.push_back(conversation->conversationId);
        }
        listed = true;
    });
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(driveUntil([&] { return listed; }));
    return ids;
}

}  // namespace lumesca::test
