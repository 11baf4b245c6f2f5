// The teacher (in the test) and the parent (in a program of its own) on the loopback broker: a deletion ends
// everything of what it deleted, whatever the kind of its messages and however far their sending got, and
// nothing of an account whose end is known goes out by any layer.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ChatSendingFixture.h"
#include "OwnPictureRow.h"
#include "chat/ChatBaseTableViewCell.h"
#include "chat/ChatListViewController.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/ChatScreenEntry.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/AccountScope.h"
#include "foundation/sqliteADO.h"
#include "halyard/MessageIdGenerator.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYChatManager.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"
#include "platform/img/Bitmap.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "support/LoopbackChatServer.h"
#include "support/RealTimeWait.h"
#include "widgets/CommonAlertView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

constexpr int kChatDeletionKinds[] = {ChatContentType::Text, ChatContentType::Picture, ChatContentType::Audio};

std::string chatDeletionKindName(int kind) {
    return kind == ChatContentType::Text ? "text" : kind == ChatContentType::Picture ? "picture" : "voice";
}

// How far the message's sending got when it was deleted: failed (its copy lost), or still spinning (its copy
// with the session, the broker never having had it).
enum class OwedSend { Failed, Spinning };
// What the teacher deleted: the whole chat on the message tab, or the message in its chat.
enum class Deleted { ChatOnTheMessageTab, MessageInItsChat };

struct ChatDeletionCase {
    int kind;
    bool group;
    OwedSend owed;
    Deleted deleted;

    std::string name() const {
        return chatDeletionKindName(kind) + (group ? ", class group" : ", one to one") +
               (owed == OwedSend::Failed ? ", failed" : ", spinning") +
               (deleted == Deleted::ChatOnTheMessageTab ? ", chat deleted" : ", message deleted");
    }
};

std::vector<ChatDeletionCase> everyChatDeletionCase() {
    std::vector<ChatDeletionCase> cases;
    for (const int kind : kChatDeletionKinds) {
        for (const bool group : {false, true}) {
            for (const auto owed : {OwedSend::Failed, OwedSend::Spinning}) {
                for (const auto deleted : {Deleted::ChatOnTheMessageTab, Deleted::MessageInItsChat}) {
                    cases.push_back({kind, group, owed, deleted});
                }
            }
        }
    }
    return cases;
}

// The files a sent row names: a picture and its thumbnail in the upload folder, a voice note's file.
std::vector<std::filesystem::path> chatDeletionFilesOf(const ADTChatMessage& row) {
    if (row.m_contentType == ChatContentType::Picture) {
        return {halyard::OstraUtil::getAbsolutePath(row.m_strMediaPath),
                halyard::OstraUtil::getAbsolutePath(row.m_strMessageBody)};
    }
    if (row.m_contentType == ChatContentType::Audio) {
        return {halyard::OstraUtil::voicePathFromFileName(row.m_strMediaPath)};
    }
    return {};
}

class ChatDeletionTest : public ChatSendingFixture {
  protected:
    void SetUp() override {
        ChatSendingFixture::SetUp();
        // The message tab lists a class for its own members: the teacher is one.
        ASSERT_TRUE(sqliteADO::saveContactToDB_withGroupID(
            nlohmann::json::array({{{"userid", kTeacherId}, {"name", kTeacherName}, {"type", "2"}},
                                   {{"userid", kParentId}, {"name", kParentName}, {"type", "1"}}}),
            kGroupId));
    }

    std::string chatOf(bool group) const { return group ? kGroupId : kParentAccount; }

    // Whether the session holds a copy of the teacher's message, sent or waiting to be.
    bool copyIsOut() {
        bool out = false;
        sendFileQueueSync([&] { out = kit->pendingPublishCount() > 0; });
        return out;
    }

    // Confirms the deletion of the chat on the message tab, as the teacher does.
    void deleteOnTheMessageTab(bool group) {
        auto list = std::dynamic_pointer_cast<ChatListViewController>(
            ui::ClassRegistry::shared().createController("ChatListViewController"));
        ASSERT_TRUE(list);
        dynamic_cast<ChatScreenEntry&>(*list).initWithBack(true);
        driver->setRoot(ui::make<ui::NavigationController>(list));
        driver->runPending();
        int section = -1;
        for (std::size_t at = 0; at < list->arrList.size(); ++at) {
            if (list->arrList[at].strId == chatOf(group)) {
                section = static_cast<int>(at);
            }
        }
        ASSERT_GE(section, 0) << "the chat is listed";
        list->commitEditingStyle(*list->tableView(), ui::TableViewCellEditingStyle::Delete, {section, 0});
        const auto alert = driver->find<CommonAlertView>();
        ASSERT_TRUE(alert);
        ASSERT_TRUE(driver->tap(alert->viewWithTag(CommonAlertView::kActionButtonTag)));
        closeTeacherChat();
    }

    // The link goes and comes back, and the broker has the session again.
    void linkGoesAndReturns() {
        broker.setOffline(true);
        ASSERT_TRUE(driveUntil([&] { return !broker.isConnected(kTeacherAccount); }));
        broker.setOffline(false);
        ASSERT_TRUE(driveUntil([&] { return broker.isConnected(kTeacherAccount) && !session->isWaitingForFirstData(); }));
        settle();
    }

    // Every publish of the teacher's the broker read, DUP copies included.
    std::size_t publishesOfTeacher() const {
        std::size_t count = 0;
        for (const auto& copy : broker.received()) {
            count += copy.clientId == kTeacherAccount ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ChatDeletionTest, ADeletedChatOrMessageWithAnOwedSendOfEachKindNeverComesBackOrGoesOut) {
    int marker = 0;
    for (const auto& each : everyChatDeletionCase()) {
        SCOPED_TRACE(each.name());
        auto screen = openTeacherChat(each.group);
        const std::size_t keptBefore = keptAtParent(each.kind, each.group);
        broker.setSwallowsPublishes(true);
        const auto row = sendOfKind(screen, each.kind);
        ASSERT_TRUE(row);
        const std::string key = row->m_idInDB;
        const auto files = chatDeletionFilesOf(*row);
        for (const auto& file : files) {
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
        }
        if (each.owed == OwedSend::Failed) {
            ASSERT_TRUE(driveUntil([&] { return storedStatus(key, each.group) == ChatMessageStatus::SendFailed; }));
        } else {
            ASSERT_TRUE(driveUntil([&] { return copyIsOut(); }));
            EXPECT_EQ(storedStatus(key, each.group), ChatMessageStatus::Sending);
        }
        const std::size_t publishesBefore = publishesOfTeacher();

        if (each.deleted == Deleted::ChatOnTheMessageTab) {
            screen.reset();
            closeTeacherChat();
            ASSERT_NO_FATAL_FAILURE(deleteOnTheMessageTab(each.group));
        } else {
            screen->deleteMsg(std::stoll(key));
            EXPECT_TRUE(screen->m_mainView()->m_arrMsg().empty());
            screen.reset();
            closeTeacherChat();
        }
        broker.setSwallowsPublishes(false);
        ASSERT_NO_FATAL_FAILURE(linkGoesAndReturns());
        EXPECT_EQ(publishesOfTeacher(), publishesBefore) << "nothing of it was published again";
        if (each.deleted == Deleted::ChatOnTheMessageTab) {
            const auto listed = listedConversationIds();
            EXPECT_EQ(std::count(listed.begin(), listed.end(), chatOf(each.group)), 0)
                << "its conversation stays gone";
        }
        for (const auto& file : files) {
            EXPECT_FALSE(std::filesystem::exists(file)) << file;
        }

        // Opened again from the contacts, the chat shows nothing of it, and stores nothing of it again.
        screen = openTeacherChat(each.group);
        settle();
        EXPECT_TRUE(screen->m_mainView()->m_arrMsg().empty());
        const std::string text = "标记" + std::to_string(++marker);
        sendMarkerAndAwaitIt(screen, text, each.group);
        const auto rows = teacherRows(each.group);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->m_strMessageBody, text);
        EXPECT_EQ(keptAtParent(each.kind, each.group), keptBefore + (each.kind == ChatContentType::Text ? 1 : 0))
            << "the parent got nothing of it\n"
            << parent->output();
        EXPECT_EQ(publishesOfTeacher(), publishesBefore + 1) << "the marker alone";
        screen.reset();
        closeTeacherChat();
        // The next case starts from an empty chat.
        ASSERT_NO_FATAL_FAILURE(deleteOnTheMessageTab(each.group));
        settle();
    }
}

// 当前账户过期 is up over a message that failed: when the link returns, the protocol layer does not repeat its
// copy and no late acknowledgement marks it sent. After the next login it still waits for a tap.
TEST_F(ChatDeletionTest, AMessageFailedWhileTheAccountsEndIsKnownGoesOutOnlyAfterTheNextLoginsTap) {
    for (const int kind : kChatDeletionKinds) {
        SCOPED_TRACE(chatDeletionKindName(kind));
        auto screen = openTeacherChat(false);
        const std::size_t keptBefore = keptAtParent(kind);
        broker.setSwallowsPublishes(true);
        const auto row = sendOfKind(screen, kind);
        ASSERT_TRUE(row);
        const std::string key = row->m_idInDB;
        ASSERT_TRUE(driveUntil([&] { return storedStatus(key) == ChatMessageStatus::SendFailed; }));
        const std::size_t publishesBefore = publishesOfTeacher();

        os::NotificationCenter::defaultCenter().post("TOKEN_OUTDATE");
        broker.setSwallowsPublishes(false);
        ASSERT_NO_FATAL_FAILURE(linkGoesAndReturns());
        EXPECT_EQ(publishesOfTeacher(), publishesBefore) << "nothing published for the ended account";
        EXPECT_EQ(storedStatus(key), ChatMessageStatus::SendFailed);

        screen.reset();
        closeTeacherChat();
        AccountScope::end();
        settle();
        ASSERT_NO_FATAL_FAILURE(loginToChat());
        settle();
        EXPECT_EQ(publishesOfTeacher(), publishesBefore) << "nor after the next login";
        EXPECT_EQ(storedStatus(key), ChatMessageStatus::SendFailed) << "it waits for a tap";

        screen = openTeacherChat(false);
        ASSERT_TRUE(shownCell(*screen, key));
        ASSERT_TRUE(driver->tap(shownCell(*screen, key)->m_sendFailedIcon()));
        ASSERT_TRUE(driveUntil([&] { return storedStatus(key) == ChatMessageStatus::Sent; }));
        ASSERT_TRUE(parent->readUntilHolds([&] { return keptAtParent(kind) == keptBefore + 1; },
                                           kRealTimeCeilingSeconds))
            << parent->output();
        screen.reset();
        closeTeacherChat();
    }
}

// A picture whose upload failed is still on the phone: its row names it, and its viewer opens it.
TEST_F(ChatDeletionTest, APictureWhoseUploadFailedNamesItsLocalPicture) {
    auto screen = openTeacherChat(false);
    chatServer.script("uploadfile", {ChatServerReply::json({{"result", "-1"}})});
    const auto row = sendOfKind(screen, ChatContentType::Picture);
    ASSERT_TRUE(row);
    const std::string key = row->m_idInDB;
    const std::string local = row->m_strMediaPath;
    ASSERT_FALSE(local.empty());
    ASSERT_TRUE(driveUntil([&] { return storedStatus(key) == ChatMessageStatus::SendFailed; }));
    for (const auto& stored : teacherRows(false)) {
        EXPECT_EQ(stored->m_strMediaPath, local) << "the stored row";
    }
    EXPECT_EQ(screen->m_mainView()->m_arrMsg().back()->m_strMediaPath, local) << "the shown row";
    EXPECT_TRUE(std::filesystem::exists(halyard::OstraUtil::getAbsolutePath(local)));
}

// The teacher's other phone writes in the class group in the same second, the same kind as this phone: the
// broker hands its message to this phone too, and it is kept beside this phone's own.
TEST_F(ChatDeletionTest, TwoPhonesOfOneAccountSendingOneKindInOneSecondToTheGroupKeepBoth) {
    for (const int kind : kChatDeletionKinds) {
        SCOPED_TRACE(chatDeletionKindName(kind));
        auto screen = openTeacherChat(true);
        const auto own = sendOfKind(screen, kind);
        ASSERT_TRUE(own);
        ASSERT_TRUE(driveUntil([&] { return storedStatus(own->m_idInDB, true) == ChatMessageStatus::Sent; }));
        const auto sent = halyard::VYChatManagerShared().getMessageByMid(std::stoull(own->m_idInDB));
        ASSERT_TRUE(sent);

        halyard::VYMessagePtr other;
        if (kind == ChatContentType::Text) {
            other = halyard::VYMessageText::initWithChatType_ToId_MessageText(1, kGroupId, own->m_strMessageBody);
        } else if (kind == ChatContentType::Picture) {
            auto picture = halyard::VYMessageFileImage::initWithChatType_ToId_Image(
                1, kGroupId, ui::Image::withBitmap(std::make_shared<const img::Bitmap>(120, 90)));
            picture->remoteUrl = "http://127.0.0.1/upload/other-phone.jpg";
            other = picture;
        } else {
            other = halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(1, kGroupId, own->m_strMediaPath,
                                                                                     own->m_duration);
        }
        // Drawn on the other phone: an id of its own, in the same second.
        halyard::MessageIdGenerator otherPhone;
        other->msgID = otherPhone.draw(static_cast<std::int32_t>(sent->mTime));
        other->mTime = sent->mTime;
        other->fromid = kTeacherAccount;
        deliverFrom(kTeacherAccount, other, true);
        ASSERT_TRUE(driveUntil([&] {
            const auto rows = teacherRows(true);
            return std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row->m_contentType == kind; }) ==
                   2;
        })) << "both kept";
        screen.reset();
        closeTeacherChat();
        ASSERT_NO_FATAL_FAILURE(deleteOnTheMessageTab(true));
        settle();
    }
}

}  // namespace
}  // namespace lumesca::test
