// A teacher (in the test) and a parent (in a program of its own, see ChatPeer) chat through the loopback
// broker and chat server, one to one and in their class group, each with the app's own chat manager and
// screens.

#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ChatPeerFixture.h"
#include "OwnPictureRow.h"
#include "chat/ChatAudioTableViewCell.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/ChatPictureTableViewCell.h"
#include "chat/ChatRowLayout.h"
#include "chat/ChatTextTableViewCell.h"
#include "chat/ChatThumbnail.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/DES3Util.h"
#include "foundation/sqliteADO.h"
#include "halyard/MD5HexString.h"
#include "halyard/OstraUtil.h"
#include "media/AudioButton.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/av/WavFileSource.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpokenName.h"
#include "support/ChildExitReport.h"
#include "support/RealTimeWait.h"
#include "support/WavWriter.h"
#include "widgets/TQRichTextView.h"

namespace lumesca::test {
namespace {

// Fields of the parent's lines (see ChatPeer).
enum ParentField { kVerb = 0, kChat = 1, kKind = 2, kStatus = 3, kSender = 4, kWhat = 5, kWhatMore = 6 };
// A "sent" line has no sender column, so its content sits one place earlier than in a received
// line: index 4 is the content here, but the sender in ParentField. Using the wrong enum would
// compare the wrong column.
enum ParentSentField { kSentStatus = 3, kSentWhat = 4, kSentWhatMore = 5 };

struct ChatPlace {
    const char* name;
    bool group;
};
// Each test runs its whole exchange once per entry within the same fixture, so the second pass
// starts with the first pass's messages already at the broker. Counts are therefore taken anew
// inside the loops.
const ChatPlace kChatPlaces[] = {{"one to one", false}, {"class group", true}};

class ChatTwoUsersTest : public ChatPeerFixture {
  protected:
    // The chat id the parent's program files the teacher's messages under.
    static std::string parentChat(bool group) { return group ? kGroupId : kTeacherAccount; }

    // Returns the first row of that direction and kind. This is enough while a test sends one
    // message of a kind each way per chat; a second one would stay hidden behind the first.
    std::shared_ptr<ADTChatMessage> teacherRow(bool group, bool own, int kind) const {
        for (const auto& row : teacherRows(group)) {
            if ((row->m_isFromSelf == 1) == own && row->m_contentType == kind) {
                return row;
            }
        }
        // Null means "not there yet", which lets the waits below poll this method as their
        // condition.
        return nullptr;
    }

    // The unread count is asked for with a message of the chat, not with its id, so the last row
    // stands in for the chat. An empty chat has no row to ask with and counts as 0.
    std::int64_t teacherUnread(bool group) const {
        const auto rows = teacherRows(group);
        return rows.empty() ? 0 : sqliteADO::numOfUnreadedMessageWithMsg(rows.back().get());
    }

    // The parent's message reached the teacher's store, unread, and counts as unread in its chat.
    std::shared_ptr<ADTChatMessage> awaitFromParent(bool group, int kind) {
        // Failures here are non-fatal because gtest's ASSERT macros need a function returning
        // void. A timeout is recorded, null is returned, and the caller stops on its own ASSERT.
        EXPECT_TRUE(driveUntil([&] { return teacherRow(group, false, kind) != nullptr; }));
        auto row = teacherRow(group, false, kind);
        if (row) {
            EXPECT_EQ(row->m_messageStatus, ChatMessageStatus::Unread);
            // The opposite account is the parent's in the group as well, where the chat id is the
            // group's, so this field names who wrote the message.
            EXPECT_EQ(row->m_oppositeChaterId, kParentAccount);
            // Exactly one, so the earlier messages of this chat must have been read and the chat
            // must be closed when the message arrives.
            EXPECT_EQ(teacherUnread(group), 1);
        }
        return row;
    }

    // Opening the chat shows the parent's message and turns it read.
    template <class Cell>
    std::shared_ptr<Cell> openAndFindParentCell(bool group, const ADTChatMessage& received) {
        openTeacherChat(group);
        // A received message that has been read carries Sent, the same value an own message ends
        // with in awaitOwnSent. The row is asked for again so that its state after the opening is
        // checked.
        EXPECT_EQ(teacherRow(group, false, received.m_contentType)->m_messageStatus, ChatMessageStatus::Sent);
        EXPECT_EQ(teacherUnread(group), 0);
        for (const auto& cell : driver->findAll<Cell>()) {
            // The teacher's own message may be shown by a cell of the same type, so the cell is
            // matched by the row id and not by its type alone.
            if (cell->m_currentMsg().m_idInDB == received.m_idInDB) {
                return cell;
            }
        }
        ADD_FAILURE() << "no cell shows the parent's message\n" << driver->dump();
        return nullptr;
    }

    // The teacher's own message reached the broker (which had `published` messages before) and is stored
    // with its final state.
    std::shared_ptr<ADTChatMessage> awaitOwnSent(bool group, int kind, std::size_t published) {
        // Waits for two things, since the row and the broker can change at different moments. Any
        // state other than Sending ends the wait, so a failed send shows up at the status check
        // below and not as a timeout. The caller must read `published` before sending: with 2
        // counted then, the wait needs a third message.
        EXPECT_TRUE(driveUntil([&] {
            const auto row = teacherRow(group, true, kind);
            return row && row->m_messageStatus != ChatMessageStatus::Sending && broker.received().size() > published;
        }));
        auto row = teacherRow(group, true, kind);
        if (row) {
            EXPECT_EQ(row->m_messageStatus, ChatMessageStatus::Sent);
        }
        return row;
    }

    // The teacher's message reached the parent's store, unread; the parent's line, or none.
    std::optional<std::vector<std::string>> awaitAtParent(bool group, int kind) {
        // Verb and chat id are joined by a tab, as in the line the parent prints. The fields that
        // come back are text, so the numbers below are compared through to_string.
        auto received = parentLine("received\t" + parentChat(group));
        if (!received) {
            ADD_FAILURE() << "the parent never got the message\n" << parent->output();
            return std::nullopt;
        }
        EXPECT_EQ((*received)[kKind], std::to_string(kind));
        EXPECT_EQ((*received)[kStatus], std::to_string(ChatMessageStatus::Unread));
        // The sender is the teacher's account even in the group, where the chat column holds the
        // group id.
        EXPECT_EQ((*received)[kSender], kTeacherAccount);
        return received;
    }

    // The parent sends, and the broker took it; the parent's line, or none.
    std::optional<std::vector<std::string>> parentSends(bool group, const std::string& command) {
        // The parent runs in another process, so a command gives no result here; its "sent" line
        // is the only answer, and the status in it is the parent's own view of the message.
        tellParent(command);
        auto sent = parentLine("sent\t" + parentChat(group));
        if (!sent) {
            ADD_FAILURE() << "the parent never sent: " << command << "\n" << parent->output();
            return std::nullopt;
        }
        EXPECT_EQ((*sent)[kSentStatus], std::to_string(ChatMessageStatus::Sent));
        return sent;
    }

    // Decodes the file with the external opusdec tool into raw samples in the test's home folder.
    // The raw file takes its name from the stem, so a second voice file with the same stem
    // overwrites the first result.
    void expectDecodes(const std::filesystem::path& file) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const auto raw = home() / (file.stem().string() + ".raw");
        auto decoder = ChildProcess::start(LUMESCA_OPUSDEC, {"--rate", "48000", file.string(), raw.string()});
        ASSERT_TRUE(decoder);
        // The output is drained before the wait, because a child that fills its output pipe would
        // block and never exit.
        decoder->readToEnd(kRealTimeCeilingSeconds);
        EXPECT_EQ(decoder->wait(kRealTimeCeilingSeconds), 0) << file << "\n" << childExitReport(*decoder);
        // A zero exit code alone would also fit a file without sound, so some decoded samples must
        // exist too.
        EXPECT_GT(std::filesystem::file_size(raw), 0u) << file;
    }
};

// In each chat the teacher writes first, the parent reads and answers, and the teacher opens the
// chat again to read the answer. The teacher's chat is closed in between, since awaitFromParent
// expects the answer to arrive unread.
TEST_F(ChatTwoUsersTest, TextWithEmojiGoesBothWaysAndOpeningTheChatReadsIt) {
    struct Exchange {
        ChatPlace place;
        std::string teacherSays;
        std::string parentSays;
    };
    // The parent's program logged in as the app does, with its own chat account.
    const auto logins = chatServer.calls(LoopbackChatServer::kLogin);
    // The iterator found here points into the local `logins`, which has to outlive the checks on
    // it.
    const auto parentLogin = std::find_if(logins.begin(), logins.end(), [](const LoopbackRequest& login) {
        return login.field("account") == std::optional<std::string>(kParentAccount);
    });
    ASSERT_NE(parentLogin, logins.end());
    // The expected password is built in three steps: the account is encrypted, the result is
    // turned into its MD5 hex string, and that is salted with the account again.
    EXPECT_EQ(parentLogin->field("userpwd"),
              halyard::OstraUtil::makePwd_Salt(halyard::MD5HexString(DES3Util::encrypt(kParentAccount)), kParentAccount));
    EXPECT_TRUE(broker.isConnected(kParentAccount));

    // The texts mix Unicode emoji with both styles of emoji code, (#…) and [#…]. They must travel
    // unchanged; only the cell turns the codes into pictures.
    const Exchange exchanges[] = {{kChatPlaces[0], "明天春游😀(#微笑)", "收到👍[#谢谢]"},
                                  {kChatPlaces[1], "全班注意🎒 (#大笑)", "好的 老师🌸"}};
    for (const auto& [place, teacherSays, parentSays] : exchanges) {
        SCOPED_TRACE(place.name);
        const bool group = place.group;
        const std::size_t published = broker.received().size();
        auto screen = openTeacherChat(group);
        const auto& bar = screen->m_mainView()->m_input();
        ASSERT_TRUE(driver->type(bar->m_comment(), teacherSays));
        ASSERT_TRUE(driver->tap(bar->send_btn()));
        ASSERT_TRUE(awaitOwnSent(group, ChatContentType::Text, published));
        // Drops this test's own share of the screen first, so that the pointer does not keep it
        // alive after the chat is closed.
        screen.reset();
        closeTeacherChat();

        const auto received = awaitAtParent(group, ChatContentType::Text);
        ASSERT_TRUE(received);
        EXPECT_EQ((*received)[kWhat], teacherSays);
        const auto unread = parentLine("unread\t" + parentChat(group));
        ASSERT_TRUE(unread);
        // Unread and opened lines have columns of their own, so they are indexed by plain numbers
        // instead of the enums. Here column 2 is the unread count.
        EXPECT_EQ((*unread)[2], "1");
        tellParent("open " + parentChat(group));
        const auto opened = parentLine("opened\t" + parentChat(group));
        ASSERT_TRUE(opened);
        EXPECT_EQ((*opened)[2], "1") << "the parent's chat shows the teacher's message";
        EXPECT_EQ((*opened)[3], "0") << "and reads it";

        // The second answer contains a blank, so the text stands last in the command and has to
        // come back whole in the "sent" line.
        const auto sent = parentSends(group, "send-text " + parentChat(group) + " " + parentSays);
        ASSERT_TRUE(sent);
        EXPECT_EQ((*sent)[kSentWhat], parentSays);
        const auto fromParent = awaitFromParent(group, ChatContentType::Text);
        ASSERT_TRUE(fromParent);
        EXPECT_EQ(fromParent->m_strMessageBody, parentSays);
        const auto cell = openAndFindParentCell<ChatTextTableViewCell>(group, *fromParent);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->m_content()->text(), chatShownText(parentSays)) << "emoji codes shown as pictures";
        closeTeacherChat();
    }
}

// A picture message carries two things: the media path holds the address of the uploaded picture,
// and the message body holds the thumbnail. Both are compared on each side, in both directions.
TEST_F(ChatTwoUsersTest, PicturesGoBothWaysAsUploadedAddressesWithTheirThumbnails) {
    for (const auto& place : kChatPlaces) {
        SCOPED_TRACE(place.name);
        const bool group = place.group;
        const std::size_t published = broker.received().size();
        auto screen = openTeacherChat(group);
        screen->sendPicture(ownPictureRow(*screen->m_currentMsg()));
        // Looked up without driving the loop first, so the row must already be stored as Sending
        // when sendPicture returns, before the upload has finished.
        const auto sending = teacherRow(group, true, ChatContentType::Picture);
        ASSERT_TRUE(sending);
        EXPECT_EQ(sending->m_messageStatus, ChatMessageStatus::Sending);
        const auto own = awaitOwnSent(group, ChatContentType::Picture, published);
        ASSERT_TRUE(own);
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means "begins with the upload address".
        EXPECT_EQ(own->m_strMediaPath.rfind("http://" + chatServer.hostAndPort() + "/upload/", 0), 0u)
            << own->m_strMediaPath;
        const auto ownThumbnail = chatThumbnailImage(own->m_strMessageBody)->size();
        screen.reset();
        closeTeacherChat();

        const auto received = awaitAtParent(group, ChatContentType::Picture);
        ASSERT_TRUE(received);
        EXPECT_EQ((*received)[kWhat], own->m_strMediaPath) << "the parent gets the uploaded address";
        // The parent reports the size as width, "x" and height, so a thumbnail of 80 by 60 would
        // be expected as "80x60".
        EXPECT_EQ((*received)[kWhatMore], fmt::format("{}x{}", ownThumbnail.width, ownThumbnail.height))
            << "and the thumbnail from the frame";

        const auto sent = parentSends(group, "send-picture " + parentChat(group) + " 240 180");
        ASSERT_TRUE(sent);
        const auto fromParent = awaitFromParent(group, ChatContentType::Picture);
        ASSERT_TRUE(fromParent);
        EXPECT_EQ(fromParent->m_strMediaPath, (*sent)[kSentWhat]);
        // Different addresses show that the parent uploaded a picture of its own and did not hand
        // back the teacher's.
        EXPECT_NE(fromParent->m_strMediaPath, own->m_strMediaPath);
        const auto thumbnail = chatThumbnailImage(fromParent->m_strMessageBody);
        EXPECT_EQ(fmt::format("{}x{}", thumbnail->size().width, thumbnail->size().height), (*sent)[kSentWhatMore]);
        const auto cell = openAndFindParentCell<ChatPictureTableViewCell>(group, *fromParent);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->m_imageView()->m_strImageUrl, fromParent->m_strMediaPath);
        ASSERT_TRUE(cell->m_imageView()->image());
        // The cell's image has the thumbnail's height, while its address is that of the uploaded
        // picture.
        EXPECT_EQ(cell->m_imageView()->image()->size().height, thumbnail->size().height);
        // The row is the thumbnail plus 33, and 20 more if the time label is shown: a thumbnail 90
        // high gives 123 without the time and 143 with it.
        EXPECT_DOUBLE_EQ(chatRowHeight(*fromParent),
                         thumbnail->size().height + 33 + (fromParent->m_timeLabState == 1 ? 20 : 0));
        closeTeacherChat();
    }
}

TEST_F(ChatTwoUsersTest, VoiceGoesBothWaysAndDecodesWithTheOpusTools) {
    const auto wav = home() / "speech.wav";
    // Ten seconds of mono sound at 16000 samples a second, 160000 samples in all, is longer than
    // the teacher's two recordings of three seconds together.
    ASSERT_TRUE(writeWavFile(wav, av::PcmFormat{16000, 1}, av::speechLikeSignal(16000 * 10, 16000)));
    // Microphone and permission are shared objects of this process and serve both passes. The
    // parent's program has its own, which these calls do not reach.
    av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(wav));
    av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
    for (const auto& place : kChatPlaces) {
        SCOPED_TRACE(place.name);
        const bool group = place.group;
        const std::size_t published = broker.received().size();
        auto screen = openTeacherChat(group);
        screen->m_mainView()->startRecord();
        advance(3.0);
        screen->m_mainView()->endRecordAndSend(nullptr);
        const auto own = awaitOwnSent(group, ChatContentType::Audio, published);
        ASSERT_TRUE(own);
        // Three seconds are 48000 frames, and a counted second takes 16010 (see below), so three
        // counted seconds would need 48030 and only two are certain.
        EXPECT_GE(own->m_duration, 2);
        screen.reset();
        closeTeacherChat();

        const auto received = awaitAtParent(group, ChatContentType::Audio);
        ASSERT_TRUE(received);
        EXPECT_EQ((*received)[kWhatMore], std::to_string(own->m_duration));
        // The parent's line gives a path that can be opened as it stands, since both programs run
        // on the same machine. The teacher's row below needs voicePathFromFileName to get its
        // path.
        expectDecodes((*received)[kWhat]);

        // The recorder counts a second as ten buffers of 1601 frames, so a recording of exactly two seconds
        // reports one, and two only if the parent's timer fires a little late: three seconds report two or
        // three however the timer falls.
        const auto sent = parentSends(group, "send-voice " + parentChat(group) + " 3");
        ASSERT_TRUE(sent);
        const auto fromParent = awaitFromParent(group, ChatContentType::Audio);
        ASSERT_TRUE(fromParent);
        EXPECT_EQ(std::to_string(fromParent->m_duration), (*sent)[kSentWhatMore]);
        EXPECT_GE(fromParent->m_duration, 2);
        expectDecodes(halyard::OstraUtil::voicePathFromFileName(fromParent->m_strMediaPath));
        const auto cell = openAndFindParentCell<ChatAudioTableViewCell>(group, *fromParent);
        ASSERT_TRUE(cell);
        // A message of 2 seconds shows 2" on its label and is read out as "语音消息 2秒".
        EXPECT_EQ(cell->m_durationLab()->text(), fmt::format("{}\"", fromParent->m_duration));
        // Read out as what it is, never as the input bar's "语音" toggle.
        EXPECT_EQ(ui::spokenName(*cell->m_audioBtn()), fmt::format("语音消息 {}秒", fromParent->m_duration));
        closeTeacherChat();
    }
}

}  // namespace
}  // namespace lumesca::test
