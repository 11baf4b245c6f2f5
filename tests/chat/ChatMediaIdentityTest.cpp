// A teacher (in the test) and a parent (in a program of its own) on the loopback broker: a picture or a voice
// note the teacher's phone shows failed is sent again as the message it was, by a tap on its mark or when the
// session comes back, whichever way its first copy was lost; the parent keeps it once, the upload is not
// repeated, and the teacher's mark ends sent.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChatPeerFixture.h"
#include "OwnPictureRow.h"
#include "chat/ChatBaseTableViewCell.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/InputAndUploadView.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "halyard/VYChatManager.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/TableView.h"
#include "support/LoopbackBroker.h"
#include "support/LoopbackChatServer.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// How the first copy was lost: the link swallowed it (the parent never had it), or the broker handed it to the
// parent and its acknowledgement never came back.
enum class MediaCopyLoss { Publication, Acknowledgement };
// How it goes out again.
enum class MediaResendWay { TapOnTheMark, SessionComesBack };

struct MediaResendCase {
    int kind;
    MediaCopyLoss loss;
    MediaResendWay way;

    std::string name() const {
        return std::string(kind == ChatContentType::Picture ? "picture" : "voice") +
               (loss == MediaCopyLoss::Publication ? ", publication lost" : ", acknowledgement lost") +
               (way == MediaResendWay::TapOnTheMark ? ", 重发" : ", session back");
    }
};

// Every kind with a failed mark and a file, every way of losing the first copy, every way out again.
std::vector<MediaResendCase> everyMediaResendCase() {
    std::vector<MediaResendCase> cases;
    for (const int kind : {ChatContentType::Picture, ChatContentType::Audio}) {
        for (const auto loss : {MediaCopyLoss::Publication, MediaCopyLoss::Acknowledgement}) {
            for (const auto way : {MediaResendWay::TapOnTheMark, MediaResendWay::SessionComesBack}) {
                cases.push_back({kind, loss, way});
            }
        }
    }
    return cases;
}

class ChatMediaIdentityTest : public ChatPeerFixture {
  protected:
    void SetUp() override {
        ChatPeerFixture::SetUp();
        giveTheTeacherASpeakingMicrophone();
    }

    // Sends a picture or a three-second voice note from the open chat; the row it shows, being sent.
    std::shared_ptr<ADTChatMessage> sendMedia(const std::shared_ptr<ChatMainViewController>& screen, int kind) {
        const std::size_t shown = screen->m_mainView()->m_arrMsg().size();
        if (kind == ChatContentType::Picture) {
            screen->sendPicture(ownPictureRow(*screen->m_currentMsg()));
        } else {
            screen->m_mainView()->startRecord();
            advance(3.0);
            screen->m_mainView()->endRecordAndSend(nullptr);
        }
        const auto& rows = screen->m_mainView()->m_arrMsg();
        EXPECT_EQ(rows.size(), shown + 1);
        return rows.size() > shown ? rows.back() : nullptr;
    }

    int storedStatus(const std::string& key) const {
        for (const auto& row : teacherRows(false)) {
            if (row->m_idInDB == key) {
                return row->m_messageStatus;
            }
        }
        return -100;
    }

    std::shared_ptr<ChatBaseTableViewCell> shownCell(const ChatMainViewController& screen,
                                                     const std::string& key) const {
        for (const auto& cell : screen.m_mainView()->m_table()->visibleCells()) {
            auto bubble = std::dynamic_pointer_cast<ChatBaseTableViewCell>(cell);
            if (bubble && bubble->m_currentMsg().m_idInDB == key) {
                return bubble;
            }
        }
        return nullptr;
    }

    // The copies of the teacher's messages the broker took, DUP copies of the client's own repeats apart.
    std::vector<BrokerMessage> newCopies() const {
        std::vector<BrokerMessage> copies;
        for (const auto& copy : broker.received()) {
            if (!copy.dup && copy.clientId == kTeacherAccount) {
                copies.push_back(copy);
            }
        }
        return copies;
    }

    // How many messages of that kind from the teacher the parent's program has kept since it started.
    std::size_t keptAtParent(int kind) const {
        const std::string prefix =
            std::string("received\t") + kTeacherAccount + "\t" + std::to_string(kind) + "\t";
        std::size_t kept = 0;
        const std::string& output = parent->output();
        for (std::size_t start = 0, end = output.find('\n'); end != std::string::npos;
             start = end + 1, end = output.find('\n', start)) {
            kept += output.compare(start, prefix.size(), prefix) == 0 ? 1 : 0;
        }
        return kept;
    }

    // A text the parent receives after whatever the teacher sent before it: once it is there, so is every
    // copy of what came before.
    void sendMarkerAndAwaitIt(const std::shared_ptr<ChatMainViewController>& screen, const std::string& text) {
        const auto& bar = screen->m_mainView()->m_input();
        ASSERT_TRUE(driver->type(bar->m_comment(), text));
        ASSERT_TRUE(driver->tap(bar->send_btn()));
        const std::string key = screen->m_mainView()->m_arrMsg().back()->m_idInDB;
        ASSERT_TRUE(driveUntil([&] { return storedStatus(key) == ChatMessageStatus::Sent; }));
        const std::string expected = std::string("received\t") + kTeacherAccount + "\t" +
                                     std::to_string(ChatContentType::Text) + "\t";
        const auto arrived = [&] {
            const std::string& output = parent->output();
            for (std::size_t at = output.find(expected); at != std::string::npos;
                 at = output.find(expected, at + 1)) {
                const std::size_t end = output.find('\n', at);
                if (end != std::string::npos && output.compare(end - text.size(), text.size(), text) == 0) {
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(parent->readUntilHolds(arrived, kRealTimeCeilingSeconds)) << parent->output();
    }
};

TEST_F(ChatMediaIdentityTest, APictureOrVoiceNoteShownFailedGoesOutAgainAsTheSameMessageAndIsKeptOnce) {
    int marker = 0;
    for (const auto& each : everyMediaResendCase()) {
        SCOPED_TRACE(each.name());
        // A chat opened anew for each, so its newest row shows.
        auto screen = openTeacherChat(false);
        const std::size_t keptBefore = keptAtParent(each.kind);
        const std::size_t uploadsBefore = chatServer.callCount("uploadfile");
        const std::size_t copiesBefore = newCopies().size();
        if (each.loss == MediaCopyLoss::Publication) {
            broker.setSwallowsPublishes(true);
        } else {
            broker.setAckMode(LoopbackBroker::AckMode::Never);
        }
        const auto row = sendMedia(screen, each.kind);
        ASSERT_TRUE(row);
        const std::string key = row->m_idInDB;
        if (each.loss == MediaCopyLoss::Acknowledgement) {
            ASSERT_TRUE(driveUntil([&] { return newCopies().size() == copiesBefore + 1; }));
            ASSERT_TRUE(parent->readUntilHolds([&] { return keptAtParent(each.kind) == keptBefore + 1; },
                                               kRealTimeCeilingSeconds))
                << "the parent had the first copy\n"
                << parent->output();
        }
        ASSERT_TRUE(driveUntil([&] { return storedStatus(key) == ChatMessageStatus::SendFailed; }));
        ASSERT_TRUE(shownCell(*screen, key)) << driver->dump();
        EXPECT_FALSE(shownCell(*screen, key)->m_sendFailedIcon()->isHidden());
        const BrokerMessage* first = nullptr;
        const auto copiesAtFailure = newCopies();
        if (each.loss == MediaCopyLoss::Acknowledgement) {
            first = &copiesAtFailure.back();
        }

        broker.setSwallowsPublishes(false);
        broker.setAckMode(LoopbackBroker::AckMode::InOrder);
        if (each.way == MediaResendWay::TapOnTheMark) {
            ASSERT_TRUE(driver->tap(shownCell(*screen, key)->m_sendFailedIcon()));
            ASSERT_TRUE(shownCell(*screen, key));
            EXPECT_FALSE(shownCell(*screen, key)->m_activiView()->isHidden()) << "being sent again";
            EXPECT_TRUE(shownCell(*screen, key)->m_sendFailedIcon()->isHidden());
        } else {
            broker.setOffline(true);
            ASSERT_TRUE(driveUntil([&] { return !broker.isConnected(kTeacherAccount); }));
            broker.setOffline(false);
        }
        ASSERT_TRUE(driveUntil([&] {
            return newCopies().size() > copiesAtFailure.size() && storedStatus(key) == ChatMessageStatus::Sent;
        })) << "sent again, and acknowledged";
        const auto copies = newCopies();
        if (first) {
            EXPECT_EQ(copies.back().topic, first->topic);
            EXPECT_EQ(copies.back().payload, first->payload) << "the message it was, under its id";
        }
        EXPECT_EQ(chatServer.callCount("uploadfile"), uploadsBefore + (each.kind == ChatContentType::Picture ? 1 : 0))
            << "an upload done is not done again";

        sendMarkerAndAwaitIt(screen, "标记" + std::to_string(++marker));
        EXPECT_EQ(keptAtParent(each.kind), keptBefore + 1) << parent->output();
        EXPECT_EQ(storedStatus(key), ChatMessageStatus::Sent);
        EXPECT_EQ(std::ranges::count_if(teacherRows(false), [&](const auto& stored) { return stored->m_idInDB == key; }),
                  1)
            << "one row, sent again in place";
        ASSERT_TRUE(shownCell(*screen, key));
        EXPECT_TRUE(shownCell(*screen, key)->m_sendFailedIcon()->isHidden());
        EXPECT_TRUE(shownCell(*screen, key)->m_activiView()->isHidden());
        screen.reset();
        closeTeacherChat();
    }
}

// Every kind shows the same mark while its message is out: the spinner from the send until the broker's
// acknowledgement (a picture's upload done is not yet sent), then nothing.
TEST_F(ChatMediaIdentityTest, EveryKindOfMessageOnItsWayShowsTheSpinnerUntilItIsAcknowledged) {
    auto screen = openTeacherChat(false);
    for (const int kind : {ChatContentType::Text, ChatContentType::Picture, ChatContentType::Audio}) {
        SCOPED_TRACE(kind);
        broker.setAckMode(LoopbackBroker::AckMode::Held);
        const std::size_t copiesBefore = newCopies().size();
        std::shared_ptr<ADTChatMessage> row;
        if (kind == ChatContentType::Text) {
            const auto& bar = screen->m_mainView()->m_input();
            ASSERT_TRUE(driver->type(bar->m_comment(), "路上"));
            ASSERT_TRUE(driver->tap(bar->send_btn()));
            row = screen->m_mainView()->m_arrMsg().back();
        } else {
            row = sendMedia(screen, kind);
        }
        ASSERT_TRUE(row);
        const std::string key = row->m_idInDB;
        ASSERT_TRUE(driveUntil([&] { return newCopies().size() == copiesBefore + 1; })) << "published";
        ASSERT_TRUE(shownCell(*screen, key));
        EXPECT_FALSE(shownCell(*screen, key)->m_activiView()->isHidden()) << "on its way";
        EXPECT_TRUE(shownCell(*screen, key)->m_activiView()->isSpinning());
        EXPECT_TRUE(shownCell(*screen, key)->m_sendFailedIcon()->isHidden());
        EXPECT_EQ(storedStatus(key), ChatMessageStatus::Sending);
        EXPECT_EQ(row->m_messageStatus, ChatMessageStatus::Sending);

        broker.setAckMode(LoopbackBroker::AckMode::InOrder);
        broker.releaseHeldAcks();
        ASSERT_TRUE(driveUntil([&] { return storedStatus(key) == ChatMessageStatus::Sent; }));
        ASSERT_TRUE(shownCell(*screen, key));
        EXPECT_TRUE(shownCell(*screen, key)->m_activiView()->isHidden());
        EXPECT_TRUE(shownCell(*screen, key)->m_sendFailedIcon()->isHidden());
    }
}

// 当前账户过期 shows while a picture is being uploaded; the upload ends before the person taps 好. Nothing
// goes out for the ended account: the picture shows failed, which is what it is, and stays so when the
// account leaves. Back in, a tap on its mark sends it as the message it was, without uploading it again.
TEST_F(ChatMediaIdentityTest, APictureUploadedAfterItsAccountsSessionExpiredIsNotPublished) {
    auto screen = openTeacherChat(false);
    chatServer.script("uploadfile", {ChatServerReply::json({{"result", "upload/expired.jpg"}}).heldBack()});
    const std::size_t copiesBefore = newCopies().size();
    const auto row = sendMedia(screen, ChatContentType::Picture);
    ASSERT_TRUE(row);
    const std::string key = row->m_idInDB;
    ASSERT_TRUE(chatServer.waitForCalls("uploadfile", 1));

    os::NotificationCenter::defaultCenter().post("TOKEN_OUTDATE");
    chatServer.releaseHeld();
    ASSERT_TRUE(driveUntil([&] { return storedStatus(key) == ChatMessageStatus::SendFailed; }));
    settle();
    EXPECT_EQ(newCopies().size(), copiesBefore) << "nothing published for the ended account";
    ASSERT_TRUE(shownCell(*screen, key));
    EXPECT_FALSE(shownCell(*screen, key)->m_sendFailedIcon()->isHidden());

    screen.reset();
    closeTeacherChat();
    AccountScope::end();
    settle();
    EXPECT_EQ(keptAtParent(ChatContentType::Picture), 0u) << parent->output();
    EXPECT_EQ(newCopies().size(), copiesBefore);

    loginToChat();
    EXPECT_EQ(storedStatus(key), ChatMessageStatus::SendFailed) << "still what it is";
    screen = openTeacherChat(false);
    ASSERT_TRUE(shownCell(*screen, key));
    ASSERT_TRUE(driver->tap(shownCell(*screen, key)->m_sendFailedIcon()));
    ASSERT_TRUE(driveUntil([&] { return storedStatus(key) == ChatMessageStatus::Sent; }));
    EXPECT_EQ(chatServer.callCount("uploadfile"), 1u) << "its upload was done";
    ASSERT_TRUE(parent->readUntilHolds([&] { return keptAtParent(ChatContentType::Picture) == 1; },
                                       kRealTimeCeilingSeconds))
        << parent->output();
}

// The broker acknowledged a picture and the chat kit took the acknowledgement, but the phone's busy main loop
// had not heard it yet when the teacher left and a parent took the phone over. Marked failed as she left, the
// picture is sent all the same: the late result lands on the teacher's row, not on the parent's.
TEST_F(ChatMediaIdentityTest, AnAcknowledgementHeardAfterItsAccountLeftMarksItsOwnAccountsRowSent) {
    auto screen = openTeacherChat(false);
    broker.setAckMode(LoopbackBroker::AckMode::Held);
    const std::size_t copiesBefore = newCopies().size();
    const auto row = sendMedia(screen, ChatContentType::Picture);
    ASSERT_TRUE(row);
    const std::string key = row->m_idInDB;
    ASSERT_TRUE(driveUntil([&] { return newCopies().size() == copiesBefore + 1; }));
    broker.releaseHeldAcks();
    const std::uint64_t id = std::stoull(key);
    ASSERT_TRUE(driveHoldingMainLoopUntil([&] {
        const auto filed = halyard::VYChatManagerShared().getMessageByMid(id);
        return filed && filed->mStatus == halyard::VYMessage::kStatusDone;
    })) << "the kit has the acknowledgement";

    AccountScope::end();
    EXPECT_EQ(storedStatus(key), ChatMessageStatus::SendFailed) << "no result had come when she left";
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kParentId}, {"token", "tok-parent"}, {"userType", "3"}, {"userName", kParentName}}));
    settle();

    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kTeacherId}, {"token", "tok-teacher"}, {"userType", "1"}, {"userName", "王老师"}}));
    EXPECT_EQ(storedStatus(key), ChatMessageStatus::Sent);
}

}  // namespace
}  // namespace lumesca::test
