/*
 * Plays whole chat stories through the teacher's real screens and chat manager against a loopback
 * HTTP server and broker in the same process. A test logs in, opens a chat screen, sends or
 * receives, and then drives the clock until the broker's received messages and the stored rows
 * agree. The order of steps carries the meaning: faults such as a dropped link or a held login
 * reply are set up before the action they must affect. Where nothing further may happen, the test
 * lets more time pass before it looks, since an early look would prove nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ChatManagerFixture.h"
#include "OwnPictureRow.h"
#include "chat/ChatBaseTableViewCell.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/ChatPictureTableViewCell.h"
#include "chat/ChatRowLayout.h"
#include "chat/ChatThumbnail.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYMessageFile.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/av/WavFileSource.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screens/IMServerManagerInterface.h"
#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"
#include "support/UiDriver.h"
#include "support/WavWriter.h"

namespace lumesca::test {
namespace {

class ChatScenarioTest : public ChatManagerFixture {
  protected:
    // The driver works on the navigation controller's views, so it goes first, then the
    // controller, and the base fixture's services last.
    void TearDown() override {
        driver.reset();
        navigation.reset();
        ChatManagerFixture::TearDown();
    }

    // Builds the screen by its registered class name, as a caller without access to its type
    // would. The entry is configured before the screen gets a navigation controller, so it already
    // knows its chat when its views are first driven.
    std::shared_ptr<ChatMainViewController> open(const std::function<void(ChatScreenEntry&)>& configure) {
        auto screen = std::dynamic_pointer_cast<ChatMainViewController>(
            ui::ClassRegistry::shared().createController("ChatMainViewController"));
        EXPECT_TRUE(screen);
        configure(*screen);
        navigation = ui::make<ui::NavigationController>(screen);
        driver.emplace(navigation);
        driver->runPending();
        return screen;
    }

    // `lastLine`: the chat's last text, on the row the message tab opens the chat with.
    std::shared_ptr<ChatMainViewController> openWithParent(const std::string& lastLine = {}) {
        // The conversation is created before the screen opens on it. Both id fields name the
        // parent, because in a chat with one person the chat and the other side are the same
        // account.
        manager().createCoversation_withChatType(kParentAccount, 0);
        auto row = std::make_shared<ADTChatMessage>();
        row->m_chatId = kParentAccount;
        row->m_oppositeChaterId = kParentAccount;
        row->m_strMessageBody = lastLine;
        return open([&row](ChatScreenEntry& entry) { entry.initWithMsg(row); });
    }

    std::vector<std::shared_ptr<ADTChatMessage>> storedRows(const std::string& chatId) {
        // A query that gives no result counts as no rows, so callers check the size before they
        // index.
        return sqliteADO::queryAllMessagesWithChatId(chatId).value_or(ChatMessages{});
    }

    std::shared_ptr<ui::NavigationController> navigation;
    std::optional<UiDriver> driver;
};

TEST_F(ChatScenarioTest, TheFrameReachesTheRealChatManagerOnceInstalled) {
    // Clearing the instance first makes the last expectation depend on install() alone, whatever
    // was installed before.
    IMServerManagerInterface::installSharedInstance(nullptr);
    EXPECT_EQ(IMServerManagerInterface::sharedInstance(), nullptr);
    IMServerManager::install();
    EXPECT_EQ(IMServerManagerInterface::sharedInstance(), &IMServerManager::sharedInstance());
}

TEST_F(ChatScenarioTest, APictureIsUploadedThenSentAndItsRowFollowsFromSendingToSent) {
    loginToChat();
    auto screen = openWithParent();
    screen->sendPicture(ownPictureRow(*screen->m_currentMsg()));

    // These checks come before any driving, so they see the row while its upload is still open.
    // For a picture the message body names the thumbnail file.
    auto rows = storedRows(kParentAccount);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_messageStatus, ChatMessageStatus::Sending);
    const std::string thumbnail = rows[0]->m_strMessageBody;
    EXPECT_TRUE(std::filesystem::exists(chatUploadPath(thumbnail))) << thumbnail;

    // The broker has the message before the row is marked as sent, so both are awaited. Waiting
    // for the broker alone could catch the row while it is still Sending.
    ASSERT_TRUE(driveUntil([&] {
        const auto now = storedRows(kParentAccount);
        return broker.received().size() == 1 && now[0]->m_messageStatus == ChatMessageStatus::Sent;
    }));
    EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kUpload), 1u);
    rows = storedRows(kParentAccount);
    EXPECT_EQ(rows[0]->m_strMediaPath, "http://" + chatServer.hostAndPort() + "/upload/1.jpg")
        << "the media path becomes the uploaded address";
    // The cell on the open screen must have followed the stored row: no failure icon, no activity
    // indicator, and the uploaded address in place of the local one.
    const auto cells = driver->findAll<ChatPictureTableViewCell>();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_TRUE(cells[0]->m_sendFailedIcon()->isHidden());
    EXPECT_TRUE(cells[0]->m_activiView()->isHidden());
    EXPECT_EQ(cells[0]->m_imageView()->m_strImageUrl, rows[0]->m_strMediaPath);
}

TEST_F(ChatScenarioTest, AReceivedPictureShowsItsThumbnailAtItsHeight) {
    loginToChat();
    auto picture = halyard::VYMessageFileImage::initWithChatType_ToId_Image(
        0, kTeacherAccount, ui::Image::withBitmap(std::make_shared<const img::Bitmap>(300, 200)));
    // The message is addressed to the teacher, and its sender is set by hand so that it is filed
    // under the chat with the parent.
    picture->fromid = kParentAccount;
    picture->remoteUrl = "http://files.example/upload/9.jpg";
    deliverFromParent(picture);
    ASSERT_TRUE(driveUntil([&] { return storedRows(kParentAccount).size() == 1; }));
    const auto row = storedRows(kParentAccount)[0];
    EXPECT_EQ(row->m_contentType, ChatContentType::Picture);
    EXPECT_EQ(row->m_strMediaPath, "http://files.example/upload/9.jpg");

    auto screen = openWithParent();
    const auto cells = driver->findAll<ChatPictureTableViewCell>();
    ASSERT_EQ(cells.size(), 1u);
    const double thumbnailHeight = chatThumbnailImage(row->m_strMessageBody)->size().height;
    EXPECT_GT(thumbnailHeight, 0);
    // A picture's row is its thumbnail plus 33, and 20 more when m_timeLabState is 1. A thumbnail
    // 100 high would give 133, or 153 with the time shown.
    EXPECT_DOUBLE_EQ(chatRowHeight(*screen->m_mainView()->m_arrMsg()[0]),
                     thumbnailHeight + 33 + (row->m_timeLabState == 1 ? 20 : 0));
}

TEST_F(ChatScenarioTest, VoiceIsRecordedSentAndDecodesWithTheOpusTools) {
    const auto wav = home() / "speech.wav";
    ASSERT_TRUE(writeWavFile(wav, av::PcmFormat{16000, 1}, av::speechLikeSignal(16000 * 10, 16000)));
    // The microphone source and the permission must be in place before startRecord. The source
    // holds ten seconds, so a three-second recording does not run out of sound.
    av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(wav));
    av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
    loginToChat();
    // The chat is opened with a text as its last line, so that the later check on the message body
    // can tell whether that text leaked into the voice row.
    auto screen = openWithParent("明天见");

    screen->m_mainView()->startRecord();
    advance(3.0);
    screen->m_mainView()->endRecordAndSend(nullptr);
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    const auto rows = storedRows(kParentAccount);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_contentType, ChatContentType::Audio);
    // The bound is 2 although three seconds were recorded, which leaves room for rounding and for
    // a short loss at either end.
    EXPECT_GE(rows[0]->m_duration, 2);
    EXPECT_EQ(rows[0]->m_strMessageBody, rows[0]->m_strMediaPath) << "its own address, not the chat's last line";
    const auto file = halyard::OstraUtil::voicePathFromFileName(rows[0]->m_strMediaPath);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const auto raw = home() / "decoded.raw";
    // An independent decoder reads the stored file, so the check does not rest on the app's own
    // codec. It asks for a zero exit status and some samples, not for a certain length.
    auto decoder = ChildProcess::start(LUMESCA_OPUSDEC, {"--rate", "48000", file.string(), raw.string()});
    ASSERT_TRUE(decoder);
    // The output is drained before the wait, because a child blocked on a full pipe would not
    // exit.
    decoder->readToEnd(60.0);
    EXPECT_EQ(decoder->wait(60.0), 0) << childExitReport(*decoder);
    EXPECT_GT(std::filesystem::file_size(raw), 0u);
}

TEST_F(ChatScenarioTest, WhatIsSentWhileTheBrokerIsAwayArrivesOnceAfterTheReconnect) {
    loginToChat();
    manager().createCoversation_withChatType(kParentAccount, 0);
    // The link is cut just before sending, so the message is handed over while the client has to
    // reconnect.
    broker.dropClient(kTeacherAccount);
    ADTChatMessage row;
    row.m_contentType = ChatContentType::Text;
    row.m_strMessageBody = "断线时发送";
    // The send is accepted without a link, and once it returns the row's id must lead to a stored
    // message.
    ASSERT_TRUE(manager().sendMessage(row));
    ASSERT_TRUE(sqliteADO::hasOwnMessageWithId(row.m_idInDB)) << "stored before the kit took it";
    ASSERT_TRUE(driveUntil([&] {
        const auto rows = storedRows(kParentAccount);
        return !broker.received().empty() && rows.size() == 1 && rows[0]->m_messageStatus == ChatMessageStatus::Sent;
    }));
    // The wait above ends at the first arrival. Settling gives a second copy the time to show up,
    // so the count of one means something.
    settle();
    EXPECT_EQ(broker.received().size(), 1u);
    EXPECT_EQ(broker.received()[0].payload.find("断线时发送") != std::string::npos, true);
}

TEST_F(ChatScenarioTest, AnAccountUsedElsewhereIsToldToTheSideMenu) {
    int told = 0;
    auto observer = os::NotificationCenter::defaultCenter().observe(
        "KEY_RELOGIN_ACCOUNT_USED", [&told](const os::Notification&) { ++told; });
    loginToChat();
    // The refusal is set before the link is dropped, so that the reconnect which follows meets it.
    // In the other order the client might get back in first.
    broker.forceConnackCode(IMServerManager::kConnackRefusedElsewhere);
    broker.dropClient(kTeacherAccount);
    // At least one notice is asked for, since further refused reconnects may post it again.
    ASSERT_TRUE(driveUntil([&] { return told >= 1; }));
    EXPECT_FALSE(manager().isImLogined());
    broker.forceConnackCode(std::nullopt);
}

TEST_F(ChatScenarioTest, AGroupChatOpenedFromItsGroupSendsToTheGroup) {
    broker.registerGroup(kGroupId, {kTeacherAccount});
    // The listener is added before the login so that it would also hear the sender's own copy
    // coming back from the broker.
    kit->addMessageListener(listener);
    loginToChat();
    const auto group = sqliteADO::queryGroupWith(kGroupId);
    ASSERT_TRUE(group);
    manager().createCoversation_withChatType(kGroupId, 1);
    auto screen = open([&group](ChatScreenEntry& entry) { entry.initWithGroup(group); });
    // The screen's chat id carries the 1034_ prefix, while the topic and the stored rows below are
    // checked with the bare group id.
    EXPECT_EQ(screen->m_currentMsg()->m_chatId, std::string("1034_") + kGroupId);
    EXPECT_EQ(screen->m_currentMsg()->m_chatType, 1);
    EXPECT_EQ(screen->m_mainView()->titleLabel()->text(), kGroupName);
    ASSERT_TRUE(screen->m_mainView()->membersButton());

    const auto& bar = screen->m_mainView()->m_input();
    ASSERT_TRUE(driver->type(bar->m_comment(), "全班注意"));
    ASSERT_TRUE(driver->tap(bar->send_btn()));
    ASSERT_TRUE(driveUntil([&] { return !broker.received().empty(); }));
    EXPECT_EQ(broker.received()[0].topic, std::string("g/m/") + kGroupId + "/" + kTeacherAccount);
    // The broker hands a group's message to every member, the sender too: the copy carries the id the
    // sender's store holds it under, and adds no second row.
    ASSERT_TRUE(waitForLogged("came again; kept once"));
    settle();
    // The returned copy must not be reported as a received message, or the teacher would be told
    // of her own words.
    EXPECT_TRUE(listener->eventsOf("receive").empty());
    const auto rows = storedRows(kGroupId);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_messageStatus, ChatMessageStatus::Sent);
    EXPECT_EQ(rows[0]->m_isFromSelf, 1);
    EXPECT_EQ(rows[0]->m_strMessageBody, "全班注意");
}

// The teacher writes to a parent while the broker is away, then leaves; the parent signs in on the same phone.
// What waited for the link is the teacher's: it never goes out as the next account's, nor shows in its chat,
// and when she is back it is in her chat marked as not sent.
TEST_F(ChatScenarioTest, WhatWaitsForTheLinkWhenItsUserLeavesStaysHersMarkedAsNotSent) {
    chatServer.addAccountUser(kParentAccount, 6001);
    loginToChat();
    auto screen = openWithParent();
    broker.setOffline(true);
    // The awaited state is the narrow one where the link is gone but the manager still counts her
    // as logged in. What is sent from here on is accepted and has to wait.
    ASSERT_TRUE(driveUntil([&] { return !broker.isConnected(kTeacherAccount) && manager().isImLogined(); }));

    const auto& bar = screen->m_mainView()->m_input();
    ASSERT_TRUE(driver->type(bar->m_comment(), "下线前的最后一句"));
    ASSERT_TRUE(driver->tap(bar->send_btn()));
    screen->sendPicture(ownPictureRow(*screen->m_currentMsg()));
    // Uploads go over HTTP to another server than the broker, so the picture's upload still
    // succeeds and its message is what waits, beside the text.
    ASSERT_TRUE(driveUntil([&] { return chatServer.callCount(LoopbackChatServer::kUpload) == 1; }));
    settle();
    ASSERT_EQ(storedRows(kParentAccount).size(), 2u);
    // The row ids are kept to recognise the same two rows after both account changes.
    std::vector<std::string> keys;
    for (const auto& row : storedRows(kParentAccount)) {
        keys.push_back(row->m_idInDB);
    }

    // She logs out and the parent logs in, as the logout screens and the login do.
    AccountScope::end();
    manager().logoutFromIMServer();
    // The teacher's screen and its driver are released before the next login, so that no view of
    // hers lives on in the parent's session.
    driver.reset();
    navigation.reset();
    screen.reset();
    AccountScope::end();
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", "6001"}, {"token", "tok-parent"}, {"userType", "3"}, {"userName", kParentName}}));
    // The broker is back before the login, so anything still queued for the teacher would now have
    // a link to go out on.
    broker.setOffline(false);
    manager().loginIM();
    ASSERT_TRUE(driveUntil([&] { return manager().isImLogined() && broker.isConnected(kParentAccount); }));
    ASSERT_TRUE(driveUntil([&] { return !session->isWaitingForFirstData(); }));
    // Ten seconds of the phone's clock: the session's resends and the kit's retries have their turn.
    int ticks = 0;
    // The condition counts its own calls and holds at the 21st, which turns driveUntil into a wait
    // of fixed length.
    EXPECT_TRUE(driveUntil([&] { return ++ticks > 20; }));
    // The loop names the topic of a leaked text, which the plain check for emptiness after it
    // would not show.
    for (const auto& sent : broker.received()) {
        EXPECT_EQ(sent.payload.find("下线前的最后一句"), std::string::npos) << "went out on " << sent.topic;
    }
    EXPECT_TRUE(broker.received().empty()) << "nothing of the teacher's goes out once she has left";
    // From the parent's side the same chat bears the teacher's id, so the roles of the ids are
    // reversed here.
    manager().createCoversation_withChatType(kTeacherAccount, 0);
    auto row = std::make_shared<ADTChatMessage>();
    row->m_chatId = kTeacherAccount;
    row->m_oppositeChaterId = kTeacherAccount;
    auto parentsChat = open([&row](ChatScreenEntry& entry) { entry.initWithMsg(row); });
    settle();
    driver->runPending();
    EXPECT_TRUE(parentsChat->m_mainView()->m_arrMsg().empty()) << "the parent's chat shows none of it";
    // Both ids are queried: the parent's id is the one the teacher's rows were filed under, and
    // the teacher's id is the one this chat uses.
    EXPECT_TRUE(storedRows(kParentAccount).empty());
    EXPECT_TRUE(storedRows(kTeacherAccount).empty());

    // The teacher is back on the phone: both are in her chat, each marked as not sent.
    driver.reset();
    navigation.reset();
    parentsChat.reset();
    AccountScope::end();
    manager().logoutFromIMServer();
    AccountScope::end();
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kTeacherId}, {"token", "tok-teacher"}, {"userType", "1"}, {"userName", "王老师"}}));
    loginToChat();
    const auto rows = storedRows(kParentAccount);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& kept : rows) {
        SCOPED_TRACE(kept->m_contentType);
        // Matching ids show that these are the original rows and not copies made at the new login.
        EXPECT_NE(std::find(keys.begin(), keys.end(), kept->m_idInDB), keys.end());
        EXPECT_EQ(kept->m_messageStatus, ChatMessageStatus::SendFailed);
    }
    auto hersAgain = openWithParent();
    settle();
    driver->runPending();
    // Searching by the base cell type finds the text and the picture together.
    const auto cells = driver->findAll<ChatBaseTableViewCell>();
    ASSERT_EQ(cells.size(), 2u);
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell->m_currentMsg().m_contentType);
        EXPECT_FALSE(cell->m_sendFailedIcon()->isHidden()) << "shown failed, to be sent again";
    }
}

// The teacher leaves and the parent logs in on the same phone; her chat login is slow to answer. What she
// sends meanwhile never goes out as the teacher: it waits for her own chat login, and goes out as hers.
TEST_F(ChatScenarioTest, WhatTheNextAccountSendsBeforeHerChatLoginAnsweredNeverGoesOutAsTheAccountThatLeft) {
    loginToChat();

    // She logs out and the parent logs in, as the logout screens and the login do.
    AccountScope::end();
    manager().logoutFromIMServer();
    AccountScope::end();
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", "6001"}, {"token", "tok-parent"}, {"userType", "3"}, {"userName", kParentName}}));
    // The broker is told of the parent's session beforehand, because the scripted login reply
    // below names that session and she connects with it after the release.
    broker.acceptUser(kParentAccount, "parent-session");
    // The reply is complete but held back until releaseHeld, which keeps the account in the state
    // between logging in and being logged in.
    chatServer.script(LoopbackChatServer::kLogin, {ChatServerReply::json({{"result", 0},
                                                                          {"sessionid", "parent-session"},
                                                                          {"userid", 6001},
                                                                          {"identification", kParentAccount},
                                                                          {"prefix", ""}})
                                                       .heldBack()});
    manager().loginIM();
    // The first login call was the teacher's. Seeing the second shows that the parent's request
    // has reached the server and is waiting there.
    ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kLogin, 2));

    manager().createCoversation_withChatType(kTeacherAccount, 0);
    auto row = std::make_shared<ADTChatMessage>();
    row->m_chatId = kTeacherAccount;
    row->m_oppositeChaterId = kTeacherAccount;
    auto screen = open([&row](ChatScreenEntry& entry) { entry.initWithMsg(row); });
    const auto& bar = screen->m_mainView()->m_input();
    ASSERT_TRUE(driver->type(bar->m_comment(), "老师您好"));
    ASSERT_TRUE(driver->tap(bar->send_btn()));
    screen->sendPicture(ownPictureRow(*screen->m_currentMsg()));
    // Anything that would go out under the account that left gets its chance here, while the reply
    // is still held.
    settle();

    chatServer.releaseHeld();
    ASSERT_TRUE(driveUntil([&] { return manager().isImLogined() && broker.isConnected(kParentAccount); }));
    ASSERT_TRUE(driveUntil([&] { return !session->isWaitingForFirstData(); }));
    // The same counting wait as above, shorter: it ends at the 11th call.
    int ticks = 0;
    EXPECT_TRUE(driveUntil([&] { return ++ticks > 10; }));
    // Both ways out are checked after the login has gone through: no message at the broker, and no
    // upload for the picture. What was tapped early has therefore not gone out by itself.
    EXPECT_TRUE(broker.received().empty()) << "nothing went out before her own chat login";
    EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kUpload), 0u);

    // The same text is sent again now that she is logged in. Exactly one message must reach the
    // broker, so the early attempt may not follow behind it.
    ASSERT_TRUE(driver->type(bar->m_comment(), "老师您好"));
    ASSERT_TRUE(driver->tap(bar->send_btn()));
    ASSERT_TRUE(driveUntil([&] { return !broker.received().empty(); }));
    const auto sent = broker.received();
    ASSERT_EQ(sent.size(), 1u);
    // The sender appears twice, as the client id of the connection and as the last part of the
    // topic, and both must be the parent.
    EXPECT_EQ(sent[0].clientId, kParentAccount);
    EXPECT_EQ(sent[0].topic, std::string("u/m/") + kTeacherAccount + "/" + kParentAccount);
}

}  // namespace
}  // namespace lumesca::test
