#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ChatManagerFixture.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/AccountScope.h"
#include "foundation/DES3Util.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/MD5HexString.h"
#include "halyard/MTDatabase.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"
#include "platform/net/Reachability.h"
#include "platform/os/Clock.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Application.h"

namespace lumesca::test {
namespace {

using halyard::VYMessage;

// Records what the manager tells its delegate; it stands for the screen of whichever chat is asked about.
class RecordingManagerDelegate : public IMServerManagerDelegate {
  public:
    bool showsConversation(const halyard::VYConversation& /*conversation*/) const override { return true; }
    bool onReceivedNewMessageCallback(const std::shared_ptr<ADTChatMessage>& message) override {
        received.push_back(message);
        return true;
    }
    bool OnGetHistoryMessages(const std::vector<std::shared_ptr<ADTChatMessage>>& messages) override {
        histories.push_back(messages);
        return true;
    }
    std::vector<std::shared_ptr<ADTChatMessage>> received;
    std::vector<std::vector<std::shared_ptr<ADTChatMessage>>> histories;
};

class IMServerManagerTest : public ChatManagerFixture {
  protected:
    std::vector<std::shared_ptr<ADTChatMessage>> storedRows(const std::string& chatId) {
        return sqliteADO::queryAllMessagesWithChatId(chatId).value_or(ChatMessages{});
    }
    void countPosts(const std::string& name) {
        observers_.push_back(os::NotificationCenter::defaultCenter().observe(
            name, [this, name](const os::Notification&) { ++counts_[name]; }));
    }
    int countOf(const std::string& name) { return counts_[name]; }

  private:
    std::vector<os::ObserverToken> observers_;
    std::map<std::string, int> counts_;
};

TEST_F(IMServerManagerTest, LogsInWithTheChatAccountAndConnectsToTheConfiguredBroker) {
    loginToChat();

    const auto logins = chatServer.calls(LoopbackChatServer::kLogin);
    ASSERT_FALSE(logins.empty());
    const std::string account = kTeacherAccount;
    EXPECT_EQ(logins[0].field("account"), account);
    EXPECT_EQ(logins[0].field("userpwd"),
              halyard::OstraUtil::makePwd_Salt(halyard::MD5HexString(DES3Util::encrypt(account)), account));
    EXPECT_EQ(logins[0].field("nobadge"), "1") << "the manager logs in with badge NO";
    EXPECT_EQ(session->endpoint(), (halyard::TGSession::Endpoint{"127.0.0.1", broker.port()}));
    EXPECT_TRUE(manager().isImLogined());
    EXPECT_FALSE(manager().isTryLogin());
}

TEST_F(IMServerManagerTest, StoresAndAnnouncesWhatArrivesOnceConnected) {
    countPosts("KEY_REFRESH_CHAT_NUM");
    auto delegate = std::make_shared<RecordingManagerDelegate>();
    manager().setIMDelegate(delegate);
    loginToChat();

    deliverFromParent(parentText("早上好"));
    deliverFromParent(parentText("班会改到周五", true), true);
    ASSERT_TRUE(driveUntil([&] { return delegate->received.size() == 2; }));

    const auto oneToOne = storedRows(kParentAccount);
    ASSERT_EQ(oneToOne.size(), 1u);
    EXPECT_EQ(oneToOne[0]->m_strMessageBody, "早上好");
    EXPECT_EQ(oneToOne[0]->m_oppositeChaterId, kParentAccount);
    EXPECT_EQ(oneToOne[0]->m_messageStatus, ChatMessageStatus::Unread);
    EXPECT_EQ(oneToOne[0]->m_isFromSelf, 0);
    const auto group = storedRows(kGroupId);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0]->m_chatType, 1);
    EXPECT_EQ(group[0]->m_oppositeChaterId, kParentAccount);
    EXPECT_EQ(countOf("KEY_REFRESH_CHAT_NUM"), 2);
    EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty()) << "no reminder in the foreground";
}

TEST_F(IMServerManagerTest, WhatTheBrokerHandsOverWithTheConnectionIsStoredThoughTheMainLoopLagsBehind) {
    countPosts("KEY_REFRESH_CHAT_NUM");
    auto delegate = std::make_shared<RecordingManagerDelegate>();
    manager().setIMDelegate(delegate);
    // Queued while the teacher was away: the broker hands them over right behind its CONNACK.
    deliverFromParent(parentText("王老师您好"));
    deliverFromParent(parentText("班会改到周五", true), true);
    manager().loginIM();
    // The login's completion, on the main loop, points the kit at the broker.
    ASSERT_TRUE(driveUntil([&] { return session->endpoint().port == broker.port(); }));

    // From here the main loop is busy elsewhere, as a slow phone's is after a login: the connection's news
    // waits there while the kit takes the queued messages in and files them.
    ASSERT_TRUE(driveHoldingMainLoopUntil([&] {
        const auto store = halyard::MTDatabaseShared();
        return store && store->messageMapSize() == 2;
    }));
    drainDatabaseQueue();  // each filing's completion hands its listener call to the main loop
    ASSERT_TRUE(delegate->received.empty()) << "nothing reached the app while its main loop was held";

    settle();
    const auto oneToOne = storedRows(kParentAccount);
    ASSERT_EQ(oneToOne.size(), 1u);
    EXPECT_EQ(oneToOne[0]->m_strMessageBody, "王老师您好");
    EXPECT_EQ(oneToOne[0]->m_messageStatus, ChatMessageStatus::Unread);
    const auto group = storedRows(kGroupId);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0]->m_strMessageBody, "班会改到周五");
    EXPECT_EQ(delegate->received.size(), 2u);
    EXPECT_EQ(countOf("KEY_REFRESH_CHAT_NUM"), 2);
    EXPECT_TRUE(manager().isImLogined());
}

TEST_F(IMServerManagerTest, SendsTextToTheCurrentConversationAndStoresItsResult) {
    loginToChat();
    manager().createCoversation_withChatType(kParentAccount, 0);
    ADTChatMessage row;
    row.m_chatId = "someone else";  // the manager addresses its conversation, not the row
    row.m_contentType = ChatContentType::Text;
    row.m_isFromSelf = 1;
    row.m_messageStatus = ChatMessageStatus::Sent;
    row.m_strMessageBody = "作业已布置[#微笑]";
    ASSERT_TRUE(manager().sendMessage(row));
    ASSERT_TRUE(sqliteADO::hasOwnMessageWithId(row.m_idInDB)) << "stored before the kit took it";
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));

    EXPECT_EQ(broker.received()[0].topic, std::string("u/m/") + kParentAccount + "/" + kTeacherAccount);
    EXPECT_EQ(row.m_chatId, kParentAccount);
    EXPECT_EQ(row.m_oppositeChaterId, kParentAccount) << "a text row names its recipient";
    EXPECT_EQ(row.m_idInDB, row.m_msgid);
    EXPECT_FALSE(row.m_idInDB.empty());
    ASSERT_TRUE(driveUntil([&] {
        const auto rows = storedRows(kParentAccount);
        return rows.size() == 1 && rows[0]->m_messageStatus == ChatMessageStatus::Sent;
    }));
}

TEST_F(IMServerManagerTest, AnOwnGroupMessageHandedBackIsStoredOnceLiveAndInHistory) {
    broker.registerGroup(kGroupId, {kTeacherAccount});
    auto delegate = std::make_shared<RecordingManagerDelegate>();
    manager().setIMDelegate(delegate);
    kit->addMessageListener(listener);
    loginToChat();
    manager().createCoversation_withChatType(kGroupId, 1);
    ADTChatMessage row;
    row.m_contentType = ChatContentType::Text;
    row.m_chatType = 1;
    row.m_isFromSelf = 1;
    row.m_messageStatus = ChatMessageStatus::Sent;
    row.m_strMessageBody = "全班注意";
    ASSERT_TRUE(manager().sendMessage(row));
    ASSERT_TRUE(sqliteADO::hasOwnMessageWithId(row.m_idInDB)) << "stored before the kit took it";

    // The broker hands the group's message back to its sender; it carries the id the kit stored it under.
    ASSERT_TRUE(driveUntil([&] { return !broker.received().empty() && broker.pendingFor(kTeacherAccount) == 0; }));
    ASSERT_TRUE(waitForLogged("came again; kept once"));
    settle();
    EXPECT_TRUE(listener->eventsOf("receive").empty()) << "the kit keeps the copy once";
    EXPECT_TRUE(delegate->received.empty()) << "the copy is not announced";
    ASSERT_EQ(storedRows(kGroupId).size(), 1u);

    // A member's message is still taken, and so is an own message from elsewhere that no row repeats.
    deliverFromParent(parentText("收到", true), true);
    auto elsewhere = halyard::VYMessageText::initWithChatType_ToId_MessageText(1, kGroupId, "另一台手机");
    elsewhere->fromid = kTeacherAccount;
    deliverFromParent(elsewhere, true);
    ASSERT_TRUE(driveUntil([&] { return delegate->received.size() == 2; }));
    EXPECT_EQ(storedRows(kGroupId).size(), 3u);

    // Reading the kit's history, as a chat screen opening now does, finds the copy there too: nothing to add.
    manager().createCoversation_withChatType(kGroupId, 1);
    manager().getHistoryMsg_PageSize(0, 30);
    ASSERT_TRUE(driveUntil([&] { return delegate->histories.size() == 1; }));
    EXPECT_TRUE(delegate->histories[0].empty());
    EXPECT_EQ(storedRows(kGroupId).size(), 3u);
}

TEST_F(IMServerManagerTest, RefusesToSendWhatItCannot) {
    ADTChatMessage text;
    text.m_contentType = ChatContentType::Text;
    EXPECT_FALSE(manager().sendMessage(text)) << "not logged in";

    loginToChat();
    manager().createCoversation_withChatType(kParentAccount, 0);
    ADTChatMessage homework;
    homework.m_contentType = ChatContentType::Homework;
    EXPECT_TRUE(manager().sendMessage(homework));
    EXPECT_TRUE(homework.m_idInDB.empty()) << "a homework row is not touched";
    ADTChatMessage invitation;
    invitation.m_contentType = 5;
    EXPECT_FALSE(manager().sendMessage(invitation));
    ADTChatMessage voice;
    voice.m_contentType = ChatContentType::Audio;
    EXPECT_FALSE(manager().sendMessage(voice)) << "no recording";
    settle();
    EXPECT_TRUE(broker.received().empty());
}

TEST_F(IMServerManagerTest, MapsKitMessagesToRowsAndRecognisesOwnEchoesInBothSpellings) {
    struct Case {
        const char* what;
        int chatType;
        const char* from;
        const char* to;
        const char* chatId;
        const char* opposite;
        int status;
        int fromSelf;
    };
    const Case cases[] = {
        {"from a parent", 0, kParentAccount, kTeacherAccount, kParentAccount, kParentAccount, 3, 0},
        {"in a group", 1, kParentAccount, kGroupId, kGroupId, kParentAccount, 3, 0},
        {"own echo, chat account", 0, kTeacherAccount, kParentAccount, kParentAccount, kParentAccount, 2, 1},
        {"own echo, bare id", 0, kTeacherId, kParentAccount, kParentAccount, kParentAccount, 2, 1},
        {"own echo in a group", 1, kTeacherAccount, kGroupId, kGroupId, kGroupId, 2, 1},
    };
    for (const auto& c : cases) {
        auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(c.chatType, c.to, "x");
        message->fromid = c.from;
        const auto row = manager().parseIMMessage(*message);
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(row->m_chatId, c.chatId) << c.what;
        EXPECT_EQ(row->m_oppositeChaterId, c.opposite) << c.what;
        EXPECT_EQ(row->m_messageStatus, c.status) << c.what;
        EXPECT_EQ(row->m_isFromSelf, c.fromSelf) << c.what;
        EXPECT_EQ(row->m_contentType, ChatContentType::Text) << c.what;
        EXPECT_EQ(row->m_idInDB, std::to_string(message->msgID)) << c.what;
    }

    auto voice = halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(0, kTeacherAccount, "upload/1.opus", 7);
    voice->fromid = kParentAccount;
    const auto voiceRow = manager().parseIMMessage(*voice);
    ASSERT_TRUE(voiceRow);
    EXPECT_EQ(voiceRow->m_contentType, ChatContentType::Audio);
    EXPECT_EQ(voiceRow->m_strMediaPath, "upload/1.opus");
    EXPECT_EQ(voiceRow->m_duration, 7);
    auto command = halyard::VYMessageCMD::init();
    command->action = "kick";
    EXPECT_FALSE(manager().parseIMMessage(*command));
}

TEST_F(IMServerManagerTest, RemindsOfMessagesReceivedInTheBackgroundOnly) {
    struct Case {
        bool group;
        std::string expected;
    };
    ui::Application::shared().deliverLaunch();
    ui::Application::shared().deliverEnterBackground();
    const Case cases[] = {{false, std::string(kParentName) + "：晚上好"},
                          {true, std::string(kParentName) + "（" + kGroupName + "）：晚上好"}};
    for (const auto& c : cases) {
        ui::Application::shared().cancelAllLocalNotifications();
        manager().recevieMessage(parentText("晚上好", c.group));
        const auto reminders = ui::Application::shared().scheduledLocalNotifications();
        ASSERT_EQ(reminders.size(), 1u);
        EXPECT_EQ(reminders[0].alertBody, c.expected);
        EXPECT_EQ(reminders[0].userInfo, (nlohmann::json{{"name", "LocalMsgPushNew"}}));
        EXPECT_EQ(reminders[0].applicationIconBadgeNumber, 0);
        EXPECT_DOUBLE_EQ(reminders[0].fireDate, os::now() + 1.0);
    }

    ui::Application::shared().cancelAllLocalNotifications();
    auto command = halyard::VYMessageCMD::init();
    command->fromid = kParentAccount;
    manager().recevieMessage(command);
    EXPECT_TRUE(ui::Application::shared().scheduledLocalNotifications().empty());
}

TEST_F(IMServerManagerTest, TheChatLoginOfAnAccountThatLeftDoesNotDecideTheNextAccountsChat) {
    chatServer.addAccountUser(kParentAccount, 6001);
    // The teacher's chat login hangs on a bad network and fails in the end.
    chatServer.script(LoopbackChatServer::kLogin, {ChatServerReply::json({{"result", 3}}).heldBack()});
    manager().loginIM();
    ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kLogin, 1));

    // She logs out and the parent logs in, as the logout screens and the login do.
    AccountScope::end();
    manager().logoutFromIMServer();
    AccountScope::end();
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", "6001"}, {"token", "tok-parent"}, {"userType", "3"}, {"userName", kParentName}}));
    manager().loginIM();
    ASSERT_TRUE(driveUntil([&] { return manager().isImLogined() && broker.isConnected(kParentAccount); }));

    chatServer.releaseHeld();
    ASSERT_TRUE(waitForLogged("of an earlier login dropped"));
    settle();
    EXPECT_TRUE(manager().isImLogined()) << "the parent can still send";
    EXPECT_FALSE(manager().isTryLogin());
}

// However the teacher's chat ended (used on another device, or its login refused), once she has left a
// change of network logs nobody in; the parent's login then is the phone's only chat connection.
TEST_F(IMServerManagerTest, AfterTheUserLeftANetworkChangeLogsNobodyInAndTheNextLoginReplacesHerConnection) {
    chatServer.addAccountUser(kParentAccount, 6001);
    const auto changeNetwork = [this] {
        net::Reachability::shared().setState(net::NetworkState::none());
        net::Reachability::shared().setState(net::NetworkState::wifi());
        int ticks = 0;
        EXPECT_TRUE(driveUntil([&ticks] { return ++ticks > 4; }));
    };
    const auto logInAs = [](const char* userId, const char* userType) {
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
            {{"userId", userId}, {"token", std::string("tok-") + userId}, {"userType", userType}}));
    };
    struct Case {
        const char* how;
        bool usedElsewhere;
    };
    for (const auto& ending : {Case{"used on another device", true}, Case{"chat login refused", false}}) {
        SCOPED_TRACE(ending.how);
        AccountScope::end();
        logInAs(kTeacherId, "1");
        if (ending.usedElsewhere) {
            loginToChat();
            manager().didConnect(IMServerManager::kConnackRefusedElsewhere);
            const auto logins = chatServer.callCount(LoopbackChatServer::kLogin);
            changeNetwork();
            EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kLogin), logins) << "told to leave, she stays out";
        } else {
            chatServer.script(LoopbackChatServer::kLogin, {ChatServerReply::json({{"result", 3}})});
            manager().loginIM();
            ASSERT_TRUE(driveUntil([&] { return !manager().isTryLogin(); }));
        }

        // She leaves, as the logout screens do; the network changes.
        AccountScope::end();
        manager().logoutFromIMServer();
        const auto logins = chatServer.callCount(LoopbackChatServer::kLogin);
        changeNetwork();
        EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kLogin), logins) << "nobody is logged in";
        EXPECT_FALSE(broker.isConnected(kTeacherAccount));

        AccountScope::end();
        logInAs("6001", "3");
        manager().loginIM();
        ASSERT_TRUE(driveUntil([&] { return manager().isImLogined() && broker.isConnected(kParentAccount); }));
        EXPECT_FALSE(broker.isConnected(kTeacherAccount));
        EXPECT_EQ(kit->userIdf(), kParentAccount);
        EXPECT_EQ(session->userId(), kParentAccount);

        AccountScope::end();
        manager().logoutFromIMServer();
        ASSERT_TRUE(driveUntil([&] { return !broker.isConnected(kParentAccount); }));
    }
}

// The chat server turns the teacher's chat logins away at first: chat is not given up for the session. It
// logs in again by itself, waiting twice as long after each failure, and at once when the app comes back to
// the foreground or the network changes, until the broker accepts it; all the while it says it is not
// connected.
TEST_F(IMServerManagerTest, AFailedChatLoginIsTriedAgainBackingOffAndAtOnceInTheForegroundOrOnANetworkChange) {
    const auto refused = ChatServerReply::json({{"result", 3}});
    chatServer.script(LoopbackChatServer::kLogin, {refused, refused, refused, refused});
    const auto logins = [this] { return chatServer.callCount(LoopbackChatServer::kLogin); };
    manager().loginIM();
    ASSERT_TRUE(driveUntil([&] { return logins() == 1 && !manager().isTryLogin(); }));
    EXPECT_FALSE(manager().isImLogined());
    EXPECT_TRUE(manager().isChatDisconnected());

    for (const double wait : {IMServerManager::kFirstLoginRetrySeconds, 2 * IMServerManager::kFirstLoginRetrySeconds}) {
        SCOPED_TRACE(wait);
        const double failedAt = os::now();
        const auto before = logins();
        ASSERT_TRUE(driveUntil([&] { return logins() > before; })) << "chat logs in again by itself";
        EXPECT_GE(os::now() - failedAt, wait);
        ASSERT_TRUE(driveUntil([&] { return !manager().isTryLogin(); }));
        EXPECT_TRUE(manager().isChatDisconnected());
    }

    // Back from the background, and after a change of network, it tries at once, not when its wait is over.
    ui::Application::shared().deliverEnterBackground();
    ui::Application::shared().deliverEnterForeground();
    ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kLogin, 4));
    ASSERT_TRUE(waitUntil([&] { return !manager().isTryLogin(); }));
    net::Reachability::shared().setState(net::NetworkState::none());
    net::Reachability::shared().setState(net::NetworkState::wifi());
    ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kLogin, 5));
    ASSERT_TRUE(driveUntil([&] { return manager().isImLogined() && broker.isConnected(kTeacherAccount); }));
    ASSERT_TRUE(driveUntil([&] { return !manager().isChatDisconnected(); }));
    EXPECT_EQ(logins(), 5u);
}

// The broker turns the teacher's stale chat session away and the chat kit logs in again by itself, but the
// chat server refuses that login: chat is not given up. The manager counts chat as not logged in from the
// kit's repeat on, and tries again as after any failed login, with its back-off or at once on a change of
// network, until the broker accepts her.
TEST_F(IMServerManagerTest, AFailedRepeatLoginOfTheChatKitIsTriedAgainAsAnyFailedLogin) {
    struct Case {
        const char* how;
        bool networkChanges;
    };
    loginToChat();
    for (const auto& retry : {Case{"after the back-off", false}, Case{"on a change of network", true}}) {
        SCOPED_TRACE(retry.how);
        const auto logins = [this] { return chatServer.callCount(LoopbackChatServer::kLogin); };
        const auto before = logins();
        chatServer.script(LoopbackChatServer::kLogin, {ChatServerReply::json({{"result", 3}})});
        broker.forceConnackCode(5);
        broker.dropClient(kTeacherAccount);
        ASSERT_TRUE(
            driveUntil([&] { return logins() == before + 1 && !broker.isConnected(kTeacherAccount); }));
        ASSERT_TRUE(driveUntil([&] { return !manager().isTryLogin() && !manager().isImLogined(); }))
            << "the kit's failed login is the manager's news";
        EXPECT_TRUE(manager().isChatDisconnected());
        broker.forceConnackCode(std::nullopt);

        if (retry.networkChanges) {
            net::Reachability::shared().setState(net::NetworkState::none());
            net::Reachability::shared().setState(net::NetworkState::wifi());
            ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kLogin, before + 2)) << "at once";
        }
        ASSERT_TRUE(
            driveUntil([&] { return manager().isImLogined() && broker.isConnected(kTeacherAccount); }));
        ASSERT_TRUE(driveUntil([&] { return !manager().isChatDisconnected(); }));
        EXPECT_EQ(logins(), before + 2);
    }
}

// A sender whose acknowledgement was lost sends the very message again, and its server hands it over twice:
// the teacher stores and hears of it once.
TEST_F(IMServerManagerTest, AMessageItsSenderSentAgainIsKeptOnce) {
    auto delegate = std::make_shared<RecordingManagerDelegate>();
    manager().setIMDelegate(delegate);
    loginToChat();
    const auto twice = parentText("明天孩子请假");
    deliverFromParent(twice);
    deliverFromParent(twice);
    deliverFromParent(parentText("谢谢老师", true), true);
    ASSERT_TRUE(driveUntil([&] { return storedRows(kGroupId).size() == 1; }));
    settle();
    const auto rows = storedRows(kParentAccount);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_strMessageBody, "明天孩子请假");
    EXPECT_EQ(delegate->received.size(), 2u);
}

// The process ended after the message's row was written and before the kit heard that it was taken: the
// kit hands it over again at the next start, and it neither shows twice nor stays the kit's to hand over.
TEST_F(IMServerManagerTest, AMessageHandedOverAgainAfterItsRowWasWrittenShowsOnce) {
    auto delegate = std::make_shared<RecordingManagerDelegate>();
    manager().setIMDelegate(delegate);
    loginToChat();
    const auto message = parentText("明天交作业");
    manager().recevieMessage(message);
    manager().recevieMessage(message);
    EXPECT_EQ(storedRows(kParentAccount).size(), 1u);
    EXPECT_EQ(delegate->received.size(), 1u);
}

TEST_F(IMServerManagerTest, ConnectionEventsFollowTheCodeAndTheNetwork) {
    countPosts("KEY_RELOGIN_ACCOUNT_USED");
    loginToChat();
    const auto loginsBefore = chatServer.callCount(LoopbackChatServer::kLogin);

    manager().didConnect(7);
    EXPECT_FALSE(manager().isImLogined());
    manager().didConnect(0);
    EXPECT_TRUE(manager().isImLogined());

    net::Reachability::shared().setState(net::NetworkState::none());
    manager().didConnect(IMServerManager::kLostConnection);
    EXPECT_TRUE(manager().isImLogined()) << "without a network the lost connection waits";
    EXPECT_FALSE(manager().isTryLogin());
    net::Reachability::shared().setState(net::NetworkState::wifi());
    EXPECT_FALSE(manager().isTryLogin()) << "still logged in: the network's return starts nothing";

    manager().didConnect(IMServerManager::kLostConnection);
    EXPECT_TRUE(manager().isTryLogin());
    manager().didConnect(IMServerManager::kLostConnection);  // while that login is out: no second one
    ASSERT_TRUE(driveUntil([&] { return !manager().isTryLogin(); }));
    EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kLogin), loginsBefore + 1);
}

// Apart from the told lost connections above: their relogin's session meets the first one still on the
// broker, which may refuse one of them in its own time and end the chat before a refusal the test tells.
TEST_F(IMServerManagerTest, ARefusalBecauseTheAccountIsUsedElsewhereEndsTheChatOnce) {
    countPosts("KEY_RELOGIN_ACCOUNT_USED");
    loginToChat();
    manager().didConnect(IMServerManager::kConnackRefusedElsewhere);
    EXPECT_EQ(countOf("KEY_RELOGIN_ACCOUNT_USED"), 1);
    EXPECT_FALSE(manager().isImLogined());
    ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kLogout, 1));
    manager().didConnect(IMServerManager::kConnackRefusedElsewhere);
    EXPECT_EQ(countOf("KEY_RELOGIN_ACCOUNT_USED"), 1) << "the chat it ended is not ended again";
}

TEST_F(IMServerManagerTest, OnlyTheLastDelegateHearsAndOnlyItCanLeave) {
    auto first = std::make_shared<RecordingManagerDelegate>();
    auto second = std::make_shared<RecordingManagerDelegate>();
    manager().setIMDelegate(first);
    manager().setIMDelegate(second);
    manager().releaseIMDelegate(first.get());
    manager().recevieMessage(parentText("一"));
    EXPECT_TRUE(first->received.empty());
    EXPECT_EQ(second->received.size(), 1u);
    manager().releaseIMDelegate(second.get());
    manager().recevieMessage(parentText("二"));
    EXPECT_EQ(second->received.size(), 1u);
}

}  // namespace
}  // namespace lumesca::test
