/*
 * Drives the messaging kit against a loopback MQTT broker and a loopback chat server, then checks
 * three sides of each exchange: what the broker and server received, what the listener heard and
 * what the store kept. Most tests log in, act through the kit or publish to it as user 2002, and
 * wait until a number of listener events is reached. The listener, broker and server add up their
 * records over a whole test, so expected counts include what earlier steps caused. Where a test
 * claims that nothing happened, it first lets the pending work settle, since an absence cannot be
 * waited for.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChatKitFixture.h"
#include "halyard/IMLog.h"
#include "halyard/MessagePackPacker.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageFrame.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/os/Sandbox.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

using halyard::MessagePackValue;
using halyard::VYMessage;
using halyard::VYMessageFrame;

// Encodes the message as it stands at the call, so a comparison with a broker payload must come
// after the kit has filled in the sender or the upload's address. A message that makes no frame
// gives an empty string.
std::string frameText(const VYMessage& message) {
    const auto frame = VYMessageFrame::write(message);
    return frame ? std::string(frame->begin(), frame->end()) : std::string();
}

// Wraps the elements in one top-level array, the outer shape of a frame, so that a test can put a
// wrong value at a chosen place. The elements must be ones that pack, because the result is
// dereferenced unchecked.
std::string packed(MessagePackValue::Array elements) {
    const auto bytes = *halyard::MessagePackPacker::pack(MessagePackValue(std::move(elements)));
    return std::string(bytes.begin(), bytes.end());
}

class VYImKitMessagingTest : public ChatKitFixture {
  protected:
    // Each call makes a new message with its own id. Its image is already in a file at localPath
    // when it returns, which lets a test delete that file before the upload reads it.
    std::shared_ptr<halyard::VYMessageFileImage> picture(const std::string& toId = "2002") {
        return halyard::VYMessageFileImage::initWithChatType_ToId_Image(
            VYMessage::kChatTypeSingle, toId, ui::Image::withBitmap(std::make_shared<const img::Bitmap>(64, 48)));
    }
    // A text as user 2002 sends it to this user.
    static std::shared_ptr<halyard::VYMessageText> peerText(const std::string& text) {
        // Such a message goes straight to the broker and not through the kit, which would fill in
        // the sender, so fromid is set by hand. Two calls with the same text within one second of
        // the test clock give equal frames.
        auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeSingle, "4711", text);
        message->fromid = "2002";
        return message;
    }
    // The count is the total since the test began, not the number of new events. Reaching it does
    // not exclude a surplus, so tests that need an exact number settle and compare the size
    // afterwards.
    bool waitForEvents(const std::string& kind, std::size_t count) {
        return driveUntil([&] { return listener->eventsOf(kind).size() >= count; });
    }
    // A picture whose upload the server holds until releaseHeld(); either of its callbacks sets `called`.
    void sendPictureWithHeldUpload(bool& called) {
        // The reply has to be scripted before the send, or the upload could be answered at once
        // and never be held.
        chatServer.script(LoopbackChatServer::kUpload,
                          {ChatServerReply::json({{"result", "upload/x.jpg"}}).heldBack()});
        // The callbacks keep a reference to the caller's flag, so that flag must live until the
        // upload has ended or been dropped.
        kit->sendeMessage_progress_success_failure(
            picture(), nullptr, [&called](const halyard::VYMessagePtr&) { called = true; },
            [&called](const halyard::VYMessagePtr&) { called = true; });
        // Returns once the request has reached the server, so the caller's next step falls in the
        // middle of the upload. A failed assertion here leaves this helper, not the calling test.
        ASSERT_TRUE(chatServer.waitForCalls(LoopbackChatServer::kUpload, 1));
    }
    static bool isStored(const halyard::VYMessagePtr& message) {
        return halyard::MTDatabaseShared()->getMessageByMid(message->msgID) != nullptr;
    }
};

TEST_F(VYImKitMessagingTest, TextGoesOutOnTheUserAndGroupTopicsAndIsStoredBeforeTheListenerHears) {
    // The sender is made a member of the group before connecting, so the broker sends the group
    // message back to it and the kit has to recognise its own copy.
    broker.registerGroup("88", {kIdentification});
    loginAndConnect();
    auto toUser = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeSingle, "2002", "hi");
    auto toGroup = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeGroup, "88", "zebra-crossing");
    kit->sendeMessage(toUser);
    kit->sendeMessage(toGroup);
    ASSERT_TRUE(waitForEvents("sent", 2));
    // The group's copy comes back to its sender, who holds that message under its id already.
    ASSERT_TRUE(waitForLogged("came again; kept once"));

    // Sending fills in the sender. The frames compared below are encoded after this, so they carry
    // it too.
    EXPECT_EQ(toUser->fromid, "4711");
    const auto received = broker.received();
    ASSERT_EQ(received.size(), 2u);
    // A topic names the recipient first and the sender second, each user id behind the account
    // prefix: 2002 becomes a1_2002 and 4711 becomes a1_4711. The group topic below carries the
    // group id 88 without the prefix.
    EXPECT_EQ(received[0].topic, "u/m/a1_2002/a1_4711");
    EXPECT_EQ(received[0].payload, frameText(*toUser));
    EXPECT_EQ(received[0].qos, 1);
    EXPECT_EQ(received[1].topic, "g/m/88/a1_4711");
    EXPECT_EQ(received[1].payload, frameText(*toGroup));
    for (const auto& sent : listener->eventsOf("sent")) {
        EXPECT_EQ(sent.status, VYMessage::kStatusDone);
        EXPECT_TRUE(sent.stored) << "stored before the listener hears";
        EXPECT_FALSE(sent.message->isUnread);
    }
    // Gives a wrongly delivered group copy time to show up before its absence is checked.
    settle();
    EXPECT_TRUE(listener->eventsOf("receive").empty());
    // A group's conversation id is "g" and the group id. With room for 20 rows, finding one shows
    // that the returned copy was not filed a second time.
    const auto groupRows = halyard::MTDatabaseShared()->getMessageByConversationId_Limit_FistId("g88", 20, 0);
    ASSERT_EQ(groupRows.size(), 1u);
    EXPECT_EQ(groupRows[0]->msgID, toGroup->msgID);
    // The log shows what went out, never the text itself.
    halyard::IMLogFlush();
    // The flush has to come first, as lines still waiting to be written would make the check for
    // the missing text pass for the wrong reason.
    const auto log = os::readFile(os::Sandbox::documents() / "application-0.log");
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("sendMessage: VYMessageText"), std::string::npos);
    EXPECT_EQ(log->find("zebra-crossing"), std::string::npos);
}

TEST_F(VYImKitMessagingTest, VoiceTravelsInsideItsFrameAndItsCallbacksStaySilent) {
    loginAndConnect();
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 4 for OggS, 1 for the zero and 11 for voice-bytes make 16.
    const std::string opus = std::string("OggS\0voice-bytes", 16);
    halyard::OstraUtil::generateTmpPath();
    ASSERT_TRUE(os::writeFileAtomically(halyard::OstraUtil::voicePathFromFileName("upload/1.opus"), opus));
    auto voice = halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(VYMessage::kChatTypeSingle, "2002",
                                                                                  "upload/1.opus", 3);
    // One flag serves progress, success and failure, so a call to whichever of them fails the
    // test. The outcome of a voice note is heard through the listener alone.
    bool called = false;
    kit->sendeMessage_progress_success_failure(
        voice, [&called](const halyard::VYMessagePtr&, float) { called = true; },
        [&called](const halyard::VYMessagePtr&) { called = true; },
        [&called](const halyard::VYMessagePtr&) { called = true; });
    ASSERT_TRUE(waitForEvents("sent", 1));
    EXPECT_FALSE(called);
    EXPECT_EQ(listener->eventsOf("sent")[0].status, VYMessage::kStatusDone);
    ASSERT_EQ(broker.received().size(), 1u);
    // The recording's bytes, with the zero among them, must stand unbroken in the payload, which
    // shows that the note travels in the frame and not as an address.
    EXPECT_NE(broker.received()[0].payload.find(opus), std::string::npos);
}

TEST_F(VYImKitMessagingTest, AMessageThatMakesNoFrameFailsLikeAFailedPublish) {
    loginAndConnect();
    // No file is written under this name, so the frame has nothing to read the recording from and
    // cannot be made.
    auto voice = halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(VYMessage::kChatTypeSingle, "2002",
                                                                                  "upload/missing.opus", 3);
    kit->sendeMessage(voice);
    ASSERT_TRUE(waitForEvents("sent", 1));
    const auto sent = listener->eventsOf("sent")[0];
    EXPECT_EQ(sent.status, VYMessage::kStatusFailed);
    // The failed message is stored all the same, as a message whose publish failed would be, so it
    // is not lost to the user.
    EXPECT_TRUE(sent.stored);
    // Lets the broker finish what is under way, so that an empty list means nothing was sent and
    // not that it has yet to arrive.
    ASSERT_TRUE(broker.settle());
    EXPECT_TRUE(broker.received().empty());
}

TEST_F(VYImKitMessagingTest, APictureIsUploadedThenPublishedAndItsSuccessComesBeforeTheResult) {
    loginAndConnect();
    auto message = picture();
    ASSERT_TRUE(message->localPath);
    // Each entry notes how many "sent" events the listener had when the callback ran. "success:0"
    // therefore proves that the callback came first, and a single entry that it ran once.
    std::vector<std::string> order;
    std::vector<float> progress;
    kit->sendeMessage_progress_success_failure(
        message, [&progress](const halyard::VYMessagePtr&, float fraction) { progress.push_back(fraction); },
        [&order, this](const halyard::VYMessagePtr&) {
            order.push_back("success:" + std::to_string(listener->eventsOf("sent").size()));
        },
        [&order](const halyard::VYMessagePtr&) { order.push_back("failure"); });
    ASSERT_TRUE(waitForEvents("sent", 1));

    EXPECT_EQ(order, std::vector<std::string>{"success:0"});
    // Progress is waited for on its own, since its last report may reach the main loop after the
    // "sent" event.
    EXPECT_TRUE(runMainLoopUntil([&progress] { return !progress.empty() && progress.back() == 1.0f; }))
        << "the upload's progress reaches all of it";
    const auto uploads = chatServer.calls(LoopbackChatServer::kUpload);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(partContent(uploads[0], "filename"), message->fileName);
    EXPECT_EQ(partContent(uploads[0], "randomfile"), "1");
    EXPECT_EQ(partContent(uploads[0], "fromid"), "4711");
    const LoopbackPart* file = uploads[0].part("filedata");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->contentType, "image/jpg");
    // If the file could not be read the right side would be an empty optional, which equals no
    // string, so the check cannot pass on two blanks.
    EXPECT_EQ(file->content, os::readFile(*message->localPath));
    // The address put into the message is the chat server's host and port followed by the path of
    // the uploaded file.
    EXPECT_EQ(message->remoteUrl, "http://" + chatServer.hostAndPort() + "/upload/1.jpg");
    ASSERT_EQ(broker.received().size(), 1u);
    // The expected frame is encoded from the message as the upload left it, so equality shows that
    // the publish used the finished message, remote address included.
    EXPECT_EQ(broker.received()[0].payload, frameText(*message));
    EXPECT_EQ(listener->eventsOf("sent")[0].status, VYMessage::kStatusDone);
    EXPECT_TRUE(listener->eventsOf("sent")[0].stored);
    // The count is read on the send-file queue, in turn with the work done there. Zero means the
    // picture no longer waits for its upload.
    sendFileQueueSync([&] { EXPECT_EQ(kit->parkedCount(), 0u); });
}

// Kept in the store with its failed mark, so that it can be sent again under its id.
TEST_F(VYImKitMessagingTest, ARefusedOrUnreadableUploadFailsUnpublishedAndIsKeptFailed) {
    loginAndConnect();
    // A case without a reply scripts nothing on the server, because its upload is expected never
    // to get there.
    struct Case {
        const char* what;
        std::optional<ChatServerReply> reply;
        bool removeFile = false;
    };
    // The first five cases are answers that arrive but do not hold a usable path: a refusal, a
    // number, a bare numeric text, a missing field and a wrong outer type. In the sixth the
    // request is never made.
    const Case cases[] = {
        {"result -1", ChatServerReply::json({{"result", "-1"}})},
        {"result 0 as a number", ChatServerReply::json({{"result", 0}})},
        {"result 12 as text", ChatServerReply::json({{"result", "12"}})},
        {"no result", ChatServerReply::json({{"ok", true}})},
        {"not an object", ChatServerReply::json(nlohmann::json::array())},
        {"the file is gone", std::nullopt, true},
    };
    std::size_t failures = 0;
    for (const Case& upload : cases) {
        auto message = picture();
        if (upload.reply) {
            chatServer.script(LoopbackChatServer::kUpload, {*upload.reply});
        }
        if (upload.removeFile) {
            // The file exists from the moment the picture is made, so it can be taken away here,
            // between making the message and sending it.
            std::filesystem::remove(*message->localPath);
        }
        std::vector<std::string> order;
        kit->sendeMessage_progress_success_failure(
            message, nullptr, [&order](const halyard::VYMessagePtr&) { order.push_back("success"); },
            [&order, this](const halyard::VYMessagePtr&) {
                order.push_back("failure:" + std::to_string(listener->eventsOf("sent").size()));
            });
        // Counted up before the wait, so it equals the "sent" total this case must reach. The
        // callback runs before that event and sees one less: in the third case the total is 3 and
        // the entry is "failure:2".
        ++failures;
        ASSERT_TRUE(waitForEvents("sent", failures)) << upload.what;
        EXPECT_EQ(order, std::vector<std::string>{"failure:" + std::to_string(failures - 1)}) << upload.what;
        EXPECT_EQ(message->mStatus, VYMessage::kStatusFailed) << upload.what;
        // The failed mark is polled for in the store, as the message object may carry it before
        // the row does.
        ASSERT_TRUE(driveUntil([&] {
            const auto stored = halyard::MTDatabaseShared()->getMessageByMid(message->msgID);
            return stored && stored->mStatus == VYMessage::kStatusFailed;
        })) << upload.what;
    }
    ASSERT_TRUE(broker.settle());
    EXPECT_TRUE(broker.received().empty());
    // Six cases less the one with the missing file leave five requests.
    EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kUpload), 5u) << "an unreadable file is never sent";
}

// A picture or a file sent again keeps its id: one whose upload was refused is uploaded again and goes out
// under its id; one already acknowledged goes out again as the same frame, its upload not done again.
TEST_F(VYImKitMessagingTest, APictureOrFileSentAgainIsTheSameMessageAndItsUploadIsDoneOnce) {
    loginAndConnect();
    const auto document = os::Sandbox::documents() / "notice.pdf";
    ASSERT_TRUE(os::writeFileAtomically(document, "%PDF-1.4 notice"));
    // The messages come from a function, so each is made inside the loop, after the login, and
    // gets its own id.
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<halyard::VYMessageFile>()> make;
    };
    const Kind kinds[] = {
        {"picture", [this] { return picture(); }},
        {"file",
         [&document] {
             auto file = halyard::VYMessageFileNormal::initWithChatType_ToId_FilePath(VYMessage::kChatTypeSingle,
                                                                                    "2002", document.string());
             file->fileName = "notice.pdf";
             return file;
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // These three totals carry over from the first kind to the second, so the checks below
        // count from where this round began.
        const std::size_t sentBefore = listener->eventsOf("sent").size();
        const std::size_t uploadsBefore = chatServer.callCount(LoopbackChatServer::kUpload);
        const std::size_t copiesBefore = broker.received().size();
        auto message = kind.make();
        const std::uint64_t id = message->msgID;
        // One refusal is scripted for the first attempt. The resend then gets the server's
        // ordinary answer and succeeds.
        chatServer.script(LoopbackChatServer::kUpload, {ChatServerReply::json({{"result", "-1"}})});
        kit->sendeMessage(message);
        ASSERT_TRUE(waitForEvents("sent", sentBefore + 1));
        EXPECT_EQ(listener->eventsOf("sent").back().status, VYMessage::kStatusFailed);

        // Sent again from what the store kept of it.
        const auto kept = halyard::MTDatabaseShared()->getMessageByMid(id);
        ASSERT_TRUE(kept);
        // The stored copy is sent, not the object made above, so this also proves that the row
        // keeps enough to upload and publish again.
        kit->resendeMessage(kept);
        ASSERT_TRUE(waitForEvents("sent", sentBefore + 2));
        EXPECT_EQ(listener->eventsOf("sent").back().status, VYMessage::kStatusDone);
        EXPECT_EQ(listener->eventsOf("sent").back().message->msgID, id);
        // Two uploads for this message: the refused one and the one the resend made.
        EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kUpload), uploadsBefore + 2);
        ASSERT_EQ(broker.received().size(), copiesBefore + 1);
        // kept is the object that was resent and so has the new remote address. Its frame matches
        // the payload once that address is set.
        EXPECT_EQ(broker.received().back().payload, frameText(*kept)) << "under its id";

        // Read from the store afresh, so the upload's address must have been saved there for the
        // kit to skip a second upload.
        kit->resendeMessage(halyard::MTDatabaseShared()->getMessageByMid(id));
        ASSERT_TRUE(waitForEvents("sent", sentBefore + 3));
        EXPECT_EQ(listener->eventsOf("sent").back().status, VYMessage::kStatusDone);
        ASSERT_EQ(broker.received().size(), copiesBefore + 2);
        // The index copiesBefore is this round's first published copy and back() is its second.
        // Equal bytes let a receiver take them for one message.
        EXPECT_EQ(broker.received().back().payload, broker.received()[copiesBefore].payload);
        EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kUpload), uploadsBefore + 2) << "its upload was done";
    }
}

// Once the account's end is known nothing more goes out for it, whatever the kind: a text, a voice note, a
// picture whose upload ends now, and a message sent again; each fails as not gone out. The next login sends
// again.
TEST_F(VYImKitMessagingTest, NothingIsPublishedForAnAccountWhoseEndIsKnown) {
    loginAndConnect();
    bool called = false;
    sendPictureWithHeldUpload(called);
    // The end is announced before the held answer is released, so the upload completes for an
    // account that may no longer publish.
    kit->stopSendingForEndingAccount();
    chatServer.releaseHeld();
    auto text = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeSingle, "2002", "好");
    kit->sendeMessage(text);
    // This voice note has a real file, so its failure below comes from the ending account and not
    // from a frame that could not be made.
    const auto voiceFile = os::Sandbox::documents() / "upload" / "held.opus";
    std::filesystem::create_directories(voiceFile.parent_path());
    ASSERT_TRUE(os::writeFileAtomically(voiceFile, "OggS"));
    kit->sendeMessage(halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(VYMessage::kChatTypeSingle,
                                                                                      "2002", "upload/held.opus", 2));
    // Three events are due: the picture, the text and the voice note. They are checked without
    // regard to order, as the upload ends on its own time.
    ASSERT_TRUE(waitForEvents("sent", 3));
    for (const auto& event : listener->eventsOf("sent")) {
        EXPECT_EQ(event.status, VYMessage::kStatusFailed) << event.message->className();
    }
    kit->resendeMessage(text);
    ASSERT_TRUE(waitForEvents("sent", 4));
    EXPECT_EQ(listener->eventsOf("sent").back().status, VYMessage::kStatusFailed);
    ASSERT_TRUE(broker.settle());
    EXPECT_TRUE(broker.received().empty());

    ASSERT_EQ(logout(), 0);
    loginAndConnect();
    kit->resendeMessage(text);
    // Waits for the status of the latest event, not for a total, so it does not depend on how many
    // events the logout adds. The list already holds four, so back() is valid.
    ASSERT_TRUE(driveUntil([&] {
        const auto sent = listener->eventsOf("sent");
        return sent.back().status == VYMessage::kStatusDone;
    }));
    // The one payload is the text just resent. Neither the failed picture nor the voice note went
    // out by itself after the new login.
    ASSERT_EQ(broker.received().size(), 1u);
    EXPECT_EQ(broker.received()[0].payload, frameText(*text));
}

TEST_F(VYImKitMessagingTest, CancellingFailsAPublishNotYetSentAndLeavesASentOneAlone) {
    // While the link is down the session holds what is sent.
    loginAndConnect();
    broker.setOffline(true);
    ASSERT_TRUE(driveUntil([&] { return !broker.isConnected(kIdentification); }));
    auto waiting = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeSingle, "2002", "a");
    kit->sendeMessage(waiting);
    // Lets the message reach the session's holding place first, so that the cancel meets a publish
    // that is waiting and not one still on its way there.
    settle();
    kit->cancelMessage(waiting);
    ASSERT_TRUE(waitForEvents("sent", 1));
    EXPECT_EQ(listener->eventsOf("sent")[0].status, VYMessage::kStatusFailed);
    EXPECT_TRUE(listener->eventsOf("sent")[0].stored);

    broker.setOffline(false);
    // Being connected is not enough here: the session must also have stopped waiting for its first
    // data before the next message is sent.
    ASSERT_TRUE(driveUntil([&] { return broker.isConnected(kIdentification) && !session->isWaitingForFirstData(); }));
    auto sent = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeSingle, "2002", "b");
    kit->sendeMessage(sent);
    ASSERT_TRUE(waitForEvents("sent", 2));
    // The "sent" event has been heard by now, so there is nothing left to cancel and the message
    // must keep its done status.
    kit->cancelMessage(sent);
    settle();
    // Moves the clock on between two settles, so that work put off by a timer also has a chance to
    // raise a false third event.
    clock().advance(2.0);
    settle();
    EXPECT_EQ(listener->eventsOf("sent").size(), 2u);
    EXPECT_EQ(sent->mStatus, VYMessage::kStatusDone);
    // The one payload is "b". The cancelled "a" did not go out when the link came back.
    EXPECT_TRUE(broker.received().size() == 1 && broker.received()[0].payload == frameText(*sent));
}

// A frame names no message id: the same frame again (the same sender, recipient, second and content) is its
// sender's resend of one message, kept once; the same text written a second later is another message.
TEST_F(VYImKitMessagingTest, FramesAreStoredAndDeliveredOnceEachAndBadOnesAreDropped) {
    loginAndConnect();
    // Encoded once and published twice below, so both copies are the same bytes from the same
    // second.
    const std::string good = frameText(*peerText("hello"));
    // A version that is accepted, so the cases using it fail on the type or on the length and not
    // on the version.
    const MessagePackValue version1(std::int32_t{1});
    const MessagePackValue text = MessagePackValue::utf8("x");
    // The first array element is the version and the second the type. The last two cases fail
    // earlier: 0xC1 is a byte that MessagePack never uses, and 0x05 is valid MessagePack for the
    // number 5 but not an array.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"type is text (114)", packed({version1, text})},
        {"version is text (115)", packed({text, MessagePackValue(std::int32_t{0})})},
        {"version 3", packed({MessagePackValue(std::int32_t{3}), MessagePackValue(std::int32_t{0})})},
        {"one element", packed({version1})},
        {"unknown type", packed({version1, MessagePackValue(std::int32_t{9})})},
        {"no MessagePack", std::string("\xC1\xC1", 2)},
        {"not an array", std::string("\x05", 1)},
    };
    // The bad frames go first, so the good ones after them also show that the connection and the
    // reader survived.
    for (const auto& [what, payload] : bad) {
        broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", payload, 1);
    }
    broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", good, 1);
    broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", good, 1);
    // The next peerText is made a second later, which is the one difference between its frame and
    // the earlier one. Without this step it would count as a third copy.
    clock().advance(1);
    broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", frameText(*peerText("hello")), 1);
    // Four good or bad outcomes could follow, but two events are due: one for the doubled frame
    // and one for the later text. Settling afterwards lets a surplus event show.
    ASSERT_TRUE(waitForEvents("receive", 2));
    settle();

    const auto received = listener->eventsOf("receive");
    ASSERT_EQ(received.size(), 2u) << "no bad frame and no copy reached the listener";
    EXPECT_EQ(received[1].message->mTime, received[0].message->mTime + 1);
    EXPECT_NE(received[0].message->msgID, received[1].message->msgID);
    for (const auto& event : received) {
        EXPECT_TRUE(event.stored);
        EXPECT_EQ(event.status, VYMessage::kStatusDone);
        EXPECT_EQ(event.message->fromid, "2002");
        EXPECT_EQ(dynamic_cast<const halyard::VYMessageText&>(*event.message).messageText, "hello");
    }
    // A single chat is stored under "u" and the other user's id, here the sender's and not this
    // user's.
    EXPECT_EQ(halyard::MTDatabaseShared()->getMessageByConversationId_Limit_FistId("u2002", 10, 0).size(), 2u);
    halyard::IMLogFlush();
    const auto log = os::readFile(os::Sandbox::documents() / "application-0.log");
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("Got bad message 114"), std::string::npos);
    EXPECT_NE(log->find("1, Need number, Got raw"), std::string::npos);
    EXPECT_NE(log->find("Got bad message 115"), std::string::npos);
    EXPECT_NE(log->find("MQTT msg: VYMessageText"), std::string::npos);
    // The word is the text of both delivered messages, so its absence covers the frames that were
    // read as well as the rejected ones.
    EXPECT_EQ(log->find("hello"), std::string::npos) << "the log never shows content";
}

// A voice note and a picture from 2002, each handed over three times (the broker again after a lost
// acknowledgement, the sender after a reconnect): each is kept once, and so is the file its frame carries.
TEST_F(VYImKitMessagingTest, ACopyOfAVoiceNoteOrAPictureLeavesNoFileBehind) {
    loginAndConnect();
    // The sender's files lie outside the receiver's upload folder, where the frames' files land.
    const auto sendersFolder = os::Sandbox::tmp() / "sender";
    std::filesystem::create_directories(sendersFolder);
    // The length is spelled out for the same reason as in the voice test above: the content holds
    // a zero byte.
    ASSERT_TRUE(os::writeFileAtomically(sendersFolder / "voice.opus", std::string("OggS\0voice-bytes", 16)));
    const auto jpeg = img::encodeJpeg(img::Bitmap(8, 4), 0.9);
    ASSERT_TRUE(jpeg);
    ASSERT_TRUE(os::writeFileAtomically(sendersFolder / "thumbnail.jpg",
                                        std::string(jpeg->begin(), jpeg->end())));
    auto voice = halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(VYMessage::kChatTypeSingle,
                                                                                  "4711", "voice.opus", 3);
    // The frame is to be read from the sender's folder. Left at a place in the receiver's upload
    // folder, the sender's own recording would be counted among the files below.
    voice->path = (sendersFolder / "voice.opus").string();
    // Built field by field and not from an image, so that making it saves no picture of its own.
    // Its thumbnail is the file the frame carries.
    auto thumbnailed = halyard::VYMessageFileImage::init();
    thumbnailed->toid = "4711";
    thumbnailed->thumbnailPath = (sendersFolder / "thumbnail.jpg").string();
    thumbnailed->remoteUrl = "upload/p.jpg";
    for (const halyard::VYMessagePtr& message : {halyard::VYMessagePtr(voice), halyard::VYMessagePtr(thumbnailed)}) {
        message->fromid = "2002";
        // Encoded once for all three copies, so they are byte for byte the same and must count as
        // one message.
        const std::string frame = frameText(*message);
        // An empty string stands for a frame that could not be made. Publishing it would test a
        // bad frame and not a copy.
        ASSERT_FALSE(frame.empty());
        for (int copy = 0; copy < 3; ++copy) {
            broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", frame, 1);
        }
    }
    // Published last as a marker: once it is heard, the six copies before it have been taken in.
    // It makes the third event, after the voice note and the picture.
    broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", frameText(*peerText("after the copies")), 1);
    ASSERT_TRUE(waitForEvents("receive", 3));
    settle();

    const auto received = listener->eventsOf("receive");
    ASSERT_EQ(received.size(), 3u);
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(halyard::OstraUtil::generateTmpPath())) {
        if (entry.is_regular_file()) {
            kept.push_back(entry.path().extension().string());
        }
    }
    // A directory is listed in no fixed order, so the extensions are sorted before they are
    // compared.
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{".jpg", ".opus"})) << "one file for each message kept";
    // The third event is the marker text, so the files are checked for the first two. Clearing up
    // after a copy must not remove the file that the kept message refers to.
    for (const auto& event : {received[0], received[1]}) {
        for (const std::string& file : event.message->filesFromFrame()) {
            EXPECT_TRUE(std::filesystem::exists(file)) << "the kept message's own file stays: " << file;
        }
    }
}

TEST_F(VYImKitMessagingTest, AFrameSentAgainAfterALostAcknowledgementIsDeliveredOnce) {
    loginAndConnect();
    // The connection goes before the broker reads our PUBACK: it sends the frame again, marked DUP, once we
    // are back.
    broker.dropAtPacket(1);
    broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", frameText(*peerText("hello")), 1);
    ASSERT_TRUE(driveUntil([&] {
        // 0x30 is the PUBLISH type. Requiring a DUP packet towards the client proves that the
        // resend took place, and no pending message means that it was acknowledged this time.
        const auto publishes = broker.packetsOfType(0x30);
        return std::ranges::any_of(publishes, [](const BrokerPacket& packet) {
                   return packet.direction == BrokerPacket::Direction::ToClient && packet.dup();
               }) &&
               broker.isConnected(kIdentification) && broker.pendingFor(kIdentification) == 0;
    }));
    // Its different text makes a different frame, so it is not taken for a copy. A second delivery
    // of "hello" would stand before it and break the check on the second event.
    broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", frameText(*peerText("hello again")), 1);
    ASSERT_TRUE(waitForEvents("receive", 2));
    settle();

    const auto received = listener->eventsOf("receive");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(dynamic_cast<const halyard::VYMessageText&>(*received[0].message).messageText, "hello");
    EXPECT_EQ(dynamic_cast<const halyard::VYMessageText&>(*received[1].message).messageText, "hello again");
    EXPECT_EQ(halyard::MTDatabaseShared()->getMessageByConversationId_Limit_FistId("u2002", 10, 0).size(), 2u);
}

// Holds the store's queue from its making until release() or its end, as a slow disk holds the filing of a
// message.
class StoreQueueHold {
  public:
    // The task blocks the queue until the promise is kept. It must be queued without waiting for
    // it, which the false argument asks for: waiting here would never end, since release() can be
    // called only after construction. The shared future makes the lambda copyable and keeps its
    // state alive independently of this object.
    StoreQueueHold() {
        halyard::MTDatabase::dispatchOnDatabaseThread_synchronous(
            [opened = opened_.get_future().share()] { opened.wait(); }, false);
    }
    StoreQueueHold(const StoreQueueHold&) = delete;
    StoreQueueHold& operator=(const StoreQueueHold&) = delete;
    // Releasing here keeps a failed assertion, which leaves the test early, from blocking the
    // store's queue for good.
    ~StoreQueueHold() { release(); }

    void release() {
        // Setting a promise twice throws. The test may release by hand, even more than once,
        // before the destructor does it again.
        if (!released_) {
            released_ = true;
            opened_.set_value();
        }
    }

  private:
    std::promise<void> opened_;
    bool released_ = false;
};

// The broker is told that a message arrived (PUBACK, or PUBREC at QoS 2) only once the store has filed it: a
// process that ends before then has told the broker nothing, and the message comes again. A frame that cannot
// be read is answered without the store, or the broker would send it forever.
TEST_F(VYImKitMessagingTest, TheBrokerHearsOfAMessageOnlyOnceTheStoreHasFiledIt) {
    loginAndConnect();
    struct Case {
        const char* what;
        std::string frame;
        int qos;
        bool readable;
    };
    // The two readable texts differ, so neither is taken for a copy of the other.
    const std::vector<Case> cases = {
        {"QoS 1", frameText(*peerText("held at QoS 1")), 1, true},
        {"QoS 2", frameText(*peerText("held at QoS 2")), 2, true},
        {"unreadable frame", std::string("\xC1\xC1", 2), 1, false},
    };
    std::size_t readableSoFar = 0;
    for (const auto& c : cases) {
        // MQTT packet types: 0x50 is PUBREC, the first answer at QoS 2, and 0x40 is PUBACK, the
        // answer at QoS 1.
        const std::uint8_t answerType = c.qos == 2 ? 0x50 : 0x40;
        // Counts the client's packets alone, over the whole connection. The count must be compared
        // with one taken before the publish: the third case shares PUBACK with the first and
        // starts from 1.
        const auto answers = [&] {
            const auto packets = broker.packetsOfType(answerType);
            return std::ranges::count_if(packets, [](const BrokerPacket& packet) {
                return packet.direction == BrokerPacket::Direction::FromClient;
            });
        };
        const auto answersBefore = answers();
        // Taken before the publish, so the store cannot file the message ahead of the check.
        StoreQueueHold hold;
        broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", c.frame, c.qos);
        if (c.readable) {
            // The kit has read the frame and is filing it.
            ASSERT_TRUE(waitForLogged("MQTT msg: VYMessageText", ++readableSoFar)) << c.what;
            ASSERT_TRUE(broker.settle()) << c.what;
            EXPECT_EQ(answers(), answersBefore) << c.what << ": answered while its filing was held";
            // Released here for readable frames alone. The unreadable one has to be answered below
            // while the store is still held, which proves that its answer does not wait for the
            // store.
            hold.release();
        }
        ASSERT_TRUE(broker.waitFor([&] { return answers() == answersBefore + 1; })) << c.what;
        // Frees the queue after the unreadable case. After a readable one it does nothing.
        hold.release();
        // Its listener reads the store on the main loop: heard before the next case holds the store again.
        ASSERT_TRUE(waitForEvents("receive", readableSoFar)) << c.what;
    }
    ASSERT_TRUE(driveUntil([&] { return broker.pendingFor(kIdentification) == 0; }));
    const auto received = listener->eventsOf("receive");
    ASSERT_EQ(received.size(), readableSoFar);
    for (const auto& event : received) {
        EXPECT_TRUE(event.stored);
    }
    // 0x70 is PUBCOMP, which ends the QoS 2 exchange of PUBLISH, PUBREC, PUBREL and PUBCOMP. The
    // list has one QoS 2 case, so one is due.
    EXPECT_EQ(broker.packetsOfType(0x70).size(), 1u) << "the QoS 2 message was completed after its PUBREL";
}

TEST_F(VYImKitMessagingTest, LogoutCancelsTheUploadFailsPendingPublishesAndAnswersZero) {
    loginAndConnect();
    // Without acknowledgements the text reaches the broker but stays a pending publish, which is
    // the state the logout has to end.
    broker.setAckMode(LoopbackBroker::AckMode::Never);
    auto text = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeSingle, "2002", "a");
    kit->sendeMessage(text);
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    bool uploadCallback = false;
    sendPictureWithHeldUpload(uploadCallback);

    EXPECT_EQ(logout(), 0);
    // The answer comes after the logout, when neither the callbacks nor the listener may hear of
    // it.
    chatServer.releaseHeld();
    ASSERT_TRUE(waitForEvents("sent", 1));
    settle();
    EXPECT_FALSE(uploadCallback) << "a cancelled upload reports nothing";
    const auto sent = listener->eventsOf("sent");
    // The single event belongs to the text. The picture whose upload was cancelled gets no event
    // either.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, text);
    EXPECT_EQ(sent[0].status, VYMessage::kStatusFailed);
    // All three counts are read in one task on the send-file queue, so they describe the same
    // moment: no publish, parked message or transfer outlives the login.
    sendFileQueueSync([&] {
        EXPECT_EQ(kit->pendingPublishCount(), 0u);
        EXPECT_EQ(kit->parkedCount(), 0u);
        EXPECT_EQ(kit->transferCount(), 0u);
    });
    // This is the text that had gone out before the logout. Releasing the upload published nothing
    // more.
    EXPECT_EQ(broker.received().size(), 1u);
}

// A parent who uses the phone after the teacher, and the topic of her texts to user 2002.
constexpr const char* kNextAccount = "Parent01";
constexpr const char* kNextPassword = "parent-pass";
constexpr const char* kNextIdentification = "a1_6001";
// The sender's part of the topic tells the two accounts apart: user 6001 appears as a1_6001, while
// the teacher's messages would end in a1_4711.
constexpr const char* kNextUsersTopic = "u/m/a1_2002/a1_6001";

TEST_F(VYImKitMessagingTest, WhatIsSentBetweenALogoutAndTheNextLoginFailsUnstoredAndNeverGoesOutAsTheUserWhoLeft) {
    chatServer.addUser(kNextAccount, 6001, kPrefix);
    loginAndConnect();
    EXPECT_EQ(logout(), 0);
    EXPECT_EQ(kit->userIdf(), "");
    EXPECT_EQ(kit->prefix(), "");

    auto text = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeSingle, "2002", "早");
    kit->sendeMessage(text);
    bool pictureFailed = false;
    kit->sendeMessage_progress_success_failure(
        picture(), nullptr, nullptr, [&pictureFailed](const halyard::VYMessagePtr&) { pictureFailed = true; });
    ASSERT_TRUE(waitForEvents("sent", 2));
    // The failure callback is waited for separately from the listener's events, as the two need
    // not come together.
    ASSERT_TRUE(waitUntil([&pictureFailed] { return pictureFailed; }));
    for (const auto& sent : listener->eventsOf("sent")) {
        EXPECT_EQ(sent.status, VYMessage::kStatusFailed);
        EXPECT_FALSE(sent.stored) << "the store open now is the earlier user's";
    }
    // The picture fails before its upload begins, so the server is not asked at all.
    EXPECT_EQ(chatServer.callCount(LoopbackChatServer::kUpload), 0u);

    ASSERT_EQ(login(kNextAccount, kNextPassword), 0);
    ASSERT_TRUE(driveUntil([&] { return broker.isConnected(kNextIdentification); }));
    auto own = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeSingle, "2002", "好");
    kit->sendeMessage(own);
    // The third event in total: two failures from the time without a login, then this message.
    ASSERT_TRUE(waitForEvents("sent", 3));
    ASSERT_EQ(broker.received().size(), 1u) << "only what the parent sent once logged in went out";
    EXPECT_EQ(broker.received()[0].topic, kNextUsersTopic);
    EXPECT_EQ(broker.received()[0].payload, frameText(*own));
}

// The kit logs another account in without a logout between: the earlier account's connection, what it left
// waiting for the link and the answer of its upload are not the next account's.
TEST_F(VYImKitMessagingTest, ALoginOfAnotherAccountReplacesTheConnectionAndDropsWhatTheEarlierOneLeft) {
    chatServer.addUser(kNextAccount, 6001, kPrefix);
    loginAndConnect();
    bool uploadCallback = false;
    sendPictureWithHeldUpload(uploadCallback);
    broker.setOffline(true);
    ASSERT_TRUE(driveUntil([&] { return !broker.isConnected(kIdentification); }));
    auto waiting = halyard::VYMessageText::initWithChatType_ToId_MessageText(VYMessage::kChatTypeSingle, "2002", "等");
    kit->sendeMessage(waiting);
    // Ensures that the text is already waiting in the earlier account's session when the next
    // login replaces it.
    settle();

    // The broker is offline but the chat server, which answers the login, is not. The link is
    // restored afterwards, so the first connection to come up is the next account's.
    ASSERT_EQ(login(kNextAccount, kNextPassword), 0);
    broker.setOffline(false);
    ASSERT_TRUE(driveUntil([&] { return broker.isConnected(kNextIdentification); }));
    EXPECT_FALSE(broker.isConnected(kIdentification));
    ASSERT_TRUE(waitForEvents("sent", 1));
    EXPECT_EQ(listener->eventsOf("sent")[0].message, waiting);
    EXPECT_EQ(listener->eventsOf("sent")[0].status, VYMessage::kStatusFailed);

    // The earlier account's upload is answered while the next one is connected, the moment at
    // which its picture could go out under the wrong name.
    chatServer.releaseHeld();
    ASSERT_TRUE(waitForLogged("of an earlier login dropped"));
    int ticks = 0;
    // The condition counts its own checks and holds at the fifth, which gives the main loop
    // several more rounds in which a stray callback could still run.
    EXPECT_TRUE(driveUntil([&] { return ++ticks > 4; }));
    EXPECT_FALSE(uploadCallback) << "the upload's answer is nobody's";
    EXPECT_TRUE(broker.received().empty()) << "nothing of the earlier account went out as the next one";
}

TEST_F(VYImKitMessagingTest, ListenersAreHeldWeaklyAndCalledOncePerEvent) {
    loginAndConnect();
    kit->addMessageListener(listener);  // again: still one entry
    auto gone = std::make_shared<RecordingKitListener>();
    kit->addMessageListener(gone);
    // Drops the last reference held by the test. The entry stays with the kit without a removal,
    // so the delivery below has to get past a listener that no longer exists.
    gone.reset();
    auto removed = std::make_shared<RecordingKitListener>();
    kit->addMessageListener(removed);
    kit->removeMessageListener(removed);
    broker.publishTo(kIdentification, "u/m/a1_4711/a1_2002", frameText(*peerText("x")), 1);
    ASSERT_TRUE(waitForEvents("receive", 1));
    // An event delivered twice, as the repeated registration might cause, would show after this
    // extra time.
    clock().advance(1.0);
    settle();
    EXPECT_EQ(listener->eventsOf("receive").size(), 1u);
    EXPECT_TRUE(removed->events().empty());
}

TEST_F(VYImKitMessagingTest, ADownloadFetchesTheRemoteFileIntoTheUploadFolder) {
    loginAndConnect();
    // A separate server plays the remote host. It is local to the test, so the wait below must end
    // before it goes out of scope.
    LoopbackServer files;
    files.on("GET", "/upload/9.jpg", [](const LoopbackRequest&) {
        LoopbackResponse response;
        response.body = "jpeg bytes";
        response.contentType = "image/jpeg";
        return response;
    });
    auto message = halyard::VYMessageFileNormal::init();
    message->remoteUrl = files.url("/upload/9.jpg");
    message->toid = "4711";
    message->fromid = "2002";
    std::optional<std::string> path;
    kit->downloadMessageFile_progress_success_failure(
        message, nullptr, [&path](const halyard::VYMessagePtr& done) {
            // The callback hands over the base type. The cast is valid because the message passed
            // in above is a file message.
            path = std::static_pointer_cast<halyard::VYMessageFile>(done)->localPath;
        },
        nullptr);
    ASSERT_TRUE(waitUntil([&] { return path.has_value(); }));
    // The file must land directly in the upload folder, whose path generateTmpPath returns.
    EXPECT_EQ(std::filesystem::path(*path).parent_path(), halyard::OstraUtil::generateTmpPath());
    EXPECT_EQ(os::readFile(*path), "jpeg bytes");
}

TEST_F(VYImKitMessagingTest, AStoredPictureIsFoundByItsName) {
    const auto jpeg = img::encodeJpeg(img::Bitmap(8, 4), 0.9);
    ASSERT_TRUE(jpeg);
    // Saving gives back a bare name, not a path, and the lookup below takes that same name. No
    // login is needed for either step.
    const auto name = halyard::OstraUtil::filenameSaveData_Suffix(*jpeg, ".jpg");
    ASSERT_TRUE(name);
    const auto image = halyard::VYImKit::imagedWithFileName(*name);
    ASSERT_TRUE(image);
    // JPEG does not keep pixels exactly, so the width is compared: 8 shows that the saved picture
    // was found and decoded.
    EXPECT_EQ(image->size().width, 8);
    EXPECT_FALSE(halyard::VYImKit::imagedWithFileName("none.jpg"));
}

}  // namespace
}  // namespace lumesca::test
