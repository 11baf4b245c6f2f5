/*
 * Checks the chat manager's older entry points by calling them directly: server replies as text,
 * the results of file fetches, and the alert for a new message. The last test instead sends
 * pictures through the loopback broker and upload server. The fetch methods work on the manager's
 * current message, so a test sets that first and then reads the store to see what was kept. Sounds
 * are recorded in a shared object, which is reset around each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ChatManagerFixture.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/av/SystemSound.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "support/LogCapture.h"

namespace lumesca::test {
namespace {

// Keeps the messages the manager announces, so that stored and announced can be told apart.
class AnnouncementCounter : public IMServerManagerDelegate {
  public:
    bool onReceivedNewMessageCallback(const std::shared_ptr<ADTChatMessage>& message) override {
        received.push_back(message);
        return true;
    }
    std::vector<std::shared_ptr<ADTChatMessage>> received;
};

class IMServerManagerLegacyTest : public ChatManagerFixture {
  protected:
    void SetUp() override {
        ChatManagerFixture::SetUp();
        av::SystemSound::shared().reset();
    }
    void TearDown() override {
        av::SystemSound::shared().reset();
        ChatManagerFixture::TearDown();
    }

    // The row gets no id here; sendMessage fills it in, and the test then uses it to find the
    // stored row.
    static std::shared_ptr<ADTChatMessage> pictureRow() {
        auto row = std::make_shared<ADTChatMessage>();
        row->m_isFromSelf = 1;
        row->m_contentType = ChatContentType::Picture;
        row->m_image = std::make_shared<const img::Bitmap>(200, 150);
        return row;
    }
    // Reads the state from the store and not from the row in memory. A missing row or a failed
    // query gives -100, so that it does not pass for one of the expected states.
    static int storedStatus(const std::string& key) {
        const auto rows = sqliteADO::queryAllMessagesWithChatId(kParentAccount).value_or(ChatMessages{});
        for (const auto& row : rows) {
            if (row->m_idInDB == key) {
                return row->m_messageStatus;
            }
        }
        return -100;
    }
};

// The steps run in order on one manager, because some replies are expected to leave the action
// type alone: "other" keeps the 4 set by "message", and text that is not JSON keeps the 6 set by
// "hb". Reordering the steps would change the expected numbers.
TEST_F(IMServerManagerLegacyTest, OldServerRepliesSetTheActionTypeAndTheirLogLines) {
    struct Step {
        const char* reply;  // null: startConnectIMServer
        int actionType;
        const char* logged;
    };
    const std::vector<Step> steps{
        {R"({"type":"auth"})", 0, "登陆im服务器成功"},
        {R"({"type":"message"})", 4, nullptr},
        {R"({"type":"other"})", 4, nullptr},
        {R"({"type":"hb"})", 6, "回复心跳请求,保持连接"},
        {"not json at all", 6, nullptr},
        {nullptr, 0, nullptr},
        {"[1,2]", 0, "登陆im服务器成功"},
    };
    for (const Step& step : steps) {
        // A new capture for each step, so a line logged by an earlier step cannot satisfy this
        // one.
        const LogCapture log;
        if (step.reply) {
            manager().processReturnedData(step.reply);
        } else {
            manager().startConnectIMServer();
        }
        const std::string what = step.reply ? step.reply : "startConnectIMServer";
        EXPECT_EQ(manager().m_currentActionType(), step.actionType) << what;
        if (step.logged) {
            EXPECT_TRUE(log.contains(step.logged)) << what << "\n" << log.text();
        }
        // Checked in every step, so the login line must also be absent wherever it is not
        // expected.
        EXPECT_EQ(log.contains("登陆im服务器成功"), step.logged && std::string(step.logged) == "登陆im服务器成功")
            << what;
    }
}

// Level 0 stores and announces, level 1 only stores, and level 2 does neither. The one-to-one case
// has level 2 on purpose and is still stored and announced, so the setting counts for groups
// alone.
TEST_F(IMServerManagerLegacyTest, AFetchedFileIsStoredWithTheRowAsTheGroupsReceiveSettingAllows) {
    struct Case {
        const char* what;
        int chatType;
        int tipLevel;
        bool stored;
        bool announced;
    };
    const std::vector<Case> cases{
        {"one-to-one", 0, 2, true, true},
        {"group that tells", 1, 0, true, true},
        {"group kept quiet", 1, 1, true, false},
        {"group refused", 1, 2, false, false},
    };
    int next = 1;
    for (const Case& c : cases) {
        auto delegate = std::make_shared<AnnouncementCounter>();
        manager().setIMDelegate(delegate);
        // Each case has a chat of its own, ending in -1 to -4, so the number of stored rows starts
        // at 0. The row's id below takes the same number before it is raised.
        const std::string chatId = std::string(kGroupId) + "-" + std::to_string(next);
        ASSERT_TRUE(SqliteDataManager::sharedInstance().updateGroupMsgTip_withGroupId(c.tipLevel, chatId));
        ADTChatMessage row;
        row.m_idInDB = row.m_msgid = std::to_string(next++);
        row.m_chatId = chatId;
        row.m_oppositeChaterId = kParentAccount;
        row.m_chatType = c.chatType;
        row.m_contentType = ChatContentType::Picture;
        row.m_messageStatus = ChatMessageStatus::Unread;
        // The fetch result passes only a path, so the row it belongs to must be set as the current
        // message beforehand.
        manager().setM_currentMsg(row);

        manager().downloadPictureFileSucceed("upload/fetched.jpg");

        const auto stored = sqliteADO::queryAllMessagesWithChatId(chatId).value_or(ChatMessages{});
        ASSERT_EQ(stored.size(), c.stored ? 1u : 0u) << c.what;
        if (c.stored) {
            EXPECT_EQ(stored[0]->m_strMediaPath, "upload/fetched.jpg") << c.what;
        }
        EXPECT_EQ(delegate->received.size(), c.announced ? 1u : 0u) << c.what;
    }
}

// A failed fetch must not lose the message: the row is stored with its remote address still in the
// media path.
TEST_F(IMServerManagerLegacyTest, AFailedFetchStillStoresTheRowAsItWas) {
    ADTChatMessage row;
    row.m_idInDB = row.m_msgid = "77";
    row.m_chatId = row.m_oppositeChaterId = kParentAccount;
    row.m_contentType = ChatContentType::Audio;
    row.m_strMediaPath = "http://files/voice.opus";
    manager().setM_currentMsg(row);
    manager().downloadAudioFileFailed();
    const auto stored = sqliteADO::queryAllMessagesWithChatId(kParentAccount).value_or(ChatMessages{});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->m_strMediaPath, "http://files/voice.opus");
}

// With both switches on, a single id is expected and no separate vibration. Switches that were
// never set count as off.
TEST_F(IMServerManagerLegacyTest, TheNewMessageAlertFollowsTheSoundAndVibrationSwitches) {
    struct Case {
        const char* voice;
        const char* vibration;
        std::vector<av::SystemSound::SoundId> played;
        bool silent;
    };
    // No system sound folder here, so the sound-only alert plays the alert sound as well.
    const std::vector<Case> cases{
        {"1", "1", {1003}, false},
        {"1", "0", {1003}, false},
        {"0", "1", {av::SystemSound::kVibrate}, false},
        {"0", "0", {}, true},
        {nullptr, nullptr, {}, true},
    };
    const auto defaults = os::UserDefaults::standard();
    for (const Case& c : cases) {
        av::SystemSound::shared().reset();
        for (const auto& [key, value] : {std::pair{"KEY_VOICE_SWITCH", c.voice}, {"KEY_VIBRATION_SWITCH", c.vibration}}) {
            if (value) {
                defaults->setObject(key, value);
            } else {
                // Without the removal, values from an earlier case would stay and the unset case
                // would not be tested.
                defaults->removeObjectForKey(key);
            }
        }
        const LogCapture log;
        manager().playSoundOrShakeInThread();
        // Read straight after the call, so the alert must be recorded by the time the method
        // returns.
        EXPECT_EQ(av::SystemSound::shared().played(), c.played) << (c.voice ? c.voice : "-") << (c.vibration ? c.vibration : "-");
        EXPECT_EQ(log.contains("静音状态"), c.silent);
    }
}

// Uploaded is not yet sent: the kept row is sent once the broker acknowledged the picture, failed when its
// upload fails.
TEST_F(IMServerManagerLegacyTest, APicturesKeptRowIsSentOnItsAcknowledgementAndFailedWhenItsUploadFails) {
    loginToChat();
    manager().createCoversation_withChatType(kParentAccount, 0);
    // Holding back the acknowledgements opens a gap between published and acknowledged, in which
    // the row must still be Sending. It has to be set before the picture is sent.
    broker.setAckMode(LoopbackBroker::AckMode::Held);
    auto sent = pictureRow();
    ASSERT_TRUE(manager().sendMessage(sent));
    ASSERT_EQ(storedStatus(sent->m_idInDB), ChatMessageStatus::Sending) << "stored before the kit took it";
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; })) << "uploaded and published";
    // Gives the manager time to change the state too early, which the next check would then catch.
    settle();
    EXPECT_EQ(sent->m_messageStatus, ChatMessageStatus::Sending) << "not acknowledged yet";
    broker.releaseHeldAcks();
    broker.setAckMode(LoopbackBroker::AckMode::InOrder);
    ASSERT_TRUE(driveUntil([&] { return sent->m_messageStatus == ChatMessageStatus::Sent; }));

    // Three refusals in a row, so that up to two further attempts would fail as well.
    chatServer.script(LoopbackChatServer::kUpload, {ChatServerReply::httpError(500), ChatServerReply::httpError(500),
                                                    ChatServerReply::httpError(500)});
    auto failed = pictureRow();
    // True only means that the message was taken for sending; the failure of the upload shows
    // later in its state.
    ASSERT_TRUE(manager().sendMessage(failed));
    ASSERT_TRUE(driveUntil([&] { return failed->m_messageStatus == ChatMessageStatus::SendFailed; }));
    // The row in memory and the stored one are waited for separately, as one may change before the
    // other.
    ASSERT_TRUE(driveUntil([&] { return storedStatus(failed->m_idInDB) == ChatMessageStatus::SendFailed; }));
}

}  // namespace
}  // namespace lumesca::test
