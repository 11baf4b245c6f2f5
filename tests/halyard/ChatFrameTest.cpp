/*
 * Checks the binary form of chat messages, both the bytes VYMessageFrame writes and the messages
 * it reads back. Most tests build a message, give it fixed routing values and compare the frame as
 * spaced hex with a literal. Others feed the reader frames packed from hand-made elements, which
 * can break the layout in ways the writer would not. Because the sender, the receiver, the time
 * and the id are fixed, the shared hex constants fit wherever those values are used. Voice and
 * picture frames also involve files: the writer loads them from disk and the reader stores what it
 * receives.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "ChatStoreFixture.h"
#include "halyard/MessagePackPacker.h"
#include "halyard/OstraUtil.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageFrame.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"
#include "platform/os/Files.h"

namespace lumesca::test {
namespace {

using halyard::MessagePackPacker;
using halyard::MessagePackValue;
using halyard::VYMessage;
using halyard::VYMessageFrame;

// The id of a message made at 1,500,000,000 seconds, as the frame carries it after the layout.
constexpr std::uint64_t kFrameMessageId = std::uint64_t{1500000000} << 16;
// The byte cf marks a MessagePack unsigned 64-bit integer, and eight big-endian bytes follow.
// 1500000000 is 0x59682f00, and the shift by 16 appends two zero bytes, giving 00 00 59 68 2f 00
// 00 00. Change this together with the time in route and kFrameTime.
constexpr const char* kFrameId = "cf 00 00 59 68 2f 00 00 00";

class ChatFrameTest : public ChatStoreFixture {
  protected:
    // Fills the routing fields that a frame needs, whatever the message's kind. The content is
    // left to the test, so a message that has only been routed still lacks what its kind requires.
    template <class Message>
    static void route(Message& message, std::int32_t chatType = 0, std::string toId = "1002") {
        message.chatType = chatType;
        message.fromid = "1001";
        message.toid = std::move(toId);
        message.mTime = 1500000000;
        message.mDirect = 1;
        message.msgID = kFrameMessageId;
    }

    // A refused message becomes a readable placeholder, so a comparison fails with a message
    // instead of dereferencing an empty optional.
    static std::string frameHex(const VYMessage& message) {
        std::optional<std::vector<std::uint8_t>> frame = VYMessageFrame::write(message);
        return frame ? toHex(*frame) : "<no frame>";
    }

    // A frame as a peer would send it, from its elements.
    static std::vector<std::uint8_t> peerFrame(MessagePackValue::Array elements) {
        // The dereference requires that packing succeeds. The elements are taken by value, so a
        // test can pass an array and go on changing its own copy.
        return *MessagePackPacker::pack(MessagePackValue(std::move(elements)));
    }

    // Elements 0 to 6 are version, type, chat type, sender, receiver, content and time. The
    // content is empty bytes, so text tests overwrite index 5, while voice tests append their kind
    // element at index 7.
    static MessagePackValue::Array commonElements(std::int32_t type, std::int32_t chatType = 0) {
        return {MessagePackValue(std::int32_t{1}), MessagePackValue(type), MessagePackValue(chatType),
                MessagePackValue::utf8("1001"), MessagePackValue::utf8("1002"), MessagePackValue::Bytes{},
                MessagePackValue(1500000000.0)};
    }

    // Counts the direct entries of the folder without descending into subfolders. The folder must
    // exist, because the iterator throws otherwise.
    std::size_t uploadFiles() const {
        const std::filesystem::path folder = halyard::OstraUtil::generateTmpPath();
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};

// Type 0 and chat type 0, then "1001" and "1002". The a4 before each id is a string header with
// the length 4 in its low bits.
constexpr const char* kFrameHead = "00 00 a4 31 30 30 31 a4 31 30 30 32";
// The header cb marks a 64-bit float, so the time travels as the double 1500000000.0 and not as an
// integer.
constexpr const char* kFrameTime = "cb 41 d6 5a 0b c0 00 00 00";

TEST_F(ChatFrameTest, TextFramesMatchTheServiceByteForByte) {
    auto message = halyard::VYMessageText::init();
    route(*message);
    const struct {
        std::string text;
        std::string header;
    } cases[] = {{"hi", "a2"}, {"", "a0"}, {std::string(31, 'x'), "bf"}, {std::string(32, 'x'), "da 00 20"}};
    // The lengths sit on both sides of a header change. Up to 31 bytes the length fits in the
    // header itself, so 31 gives bf. At 32 the writer goes straight to da with a 16-bit length, 00
    // 20.
    for (const auto& [text, header] : cases) {
        message->messageText = text;
        // The seven elements of the layout, then the id: an array of eight.
        std::vector<std::uint8_t> expected = hexBytes(std::string("98 01 ") + kFrameHead + " " + header);
        expected.insert(expected.end(), text.begin(), text.end());
        const std::vector<std::uint8_t> time = hexBytes(std::string(kFrameTime) + " " + kFrameId);
        expected.insert(expected.end(), time.begin(), time.end());
        EXPECT_EQ(frameHex(*message), toHex(expected)) << text.size();
    }
    message->messageText = "hi";
    // The 26 bytes are 2 for the array header and version, 12 for kFrameHead, 3 for "hi" with its
    // header and 9 for the time. The id adds 9 more.
    EXPECT_EQ(VYMessageFrame::write(*message)->size(), 26u + hexBytes(kFrameId).size());
}

TEST_F(ChatFrameTest, GroupFrameCarriesTheGroupAndReadsBackIntoItsConversation) {
    auto message = halyard::VYMessageText::init();
    route(*message, 1, "55");
    message->messageText = "hi";
    // Only the chat type and the receiver differ from a direct message: 01, then a2 35 35 for
    // "55".
    EXPECT_EQ(frameHex(*message),
              std::string("98 01 00 01 a4 31 30 30 31 a2 35 35 a2 68 69 ") + kFrameTime + " " + kFrameId);

    const halyard::VYMessagePtr read = VYMessageFrame::read(*VYMessageFrame::write(*message));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toid, "55");
    // A group message is filed under its receiver, the group, whereas a received direct message is
    // filed under its sender, as "u1001" in the field-for-field test.
    EXPECT_EQ(read->dbConversationId(), "g55");
}

TEST_F(ChatFrameTest, IntegersTakeTheirShortestForm) {
    // The values are the last of one width and the first of the next. Positive numbers use the
    // unsigned forms, so 128 is cc 80. Negative ones from -1 to -32 fit in one byte, and -33 is
    // the first to need a header, d0 df.
    const struct {
        std::int64_t size;
        std::string bytes;
    } cases[] = {
        {0, "00"},           {127, "7f"},          {128, "cc 80"},          {255, "cc ff"},
        {256, "cd 01 00"},   {65535, "cd ff ff"},  {65536, "ce 00 01 00 00"}, {4294967295, "ce ff ff ff ff"},
        {4294967296, "cf 00 00 00 01 00 00 00 00"}, {-1, "ff"}, {-32, "e0"}, {-33, "d0 df"}, {-128, "d0 80"},
        {-129, "d1 ff 7f"}, {-32768, "d1 80 00"}, {-32769, "d2 ff ff 7f ff"}, {-2147483648, "d2 80 00 00 00"},
        {-2147483649, "d3 ff ff ff ff 7f ff ff ff"},
    };
    auto message = halyard::VYMessageFileNormal::init();
    route(*message);
    // Empty strings count as present and are written as a0. Left unset, the address alone would be
    // enough to make the writer refuse the message.
    message->fileName = "";
    message->remoteUrl = "";
    for (const auto& [size, bytes] : cases) {
        message->fileSize = size;
        // The file details form one nested array of three (93) between the time and the id, which
        // makes nine outer elements. The size is the last of the three, so each expected form
        // stands directly before the id.
        EXPECT_EQ(frameHex(*message), std::string("99 01 03 00 a4 31 30 30 31 a4 31 30 30 32 a0 ") +
                                          kFrameTime + " 93 a0 a0 " + bytes + " " + kFrameId)
            << size;
    }
}

TEST_F(ChatFrameTest, VoiceFrameCarriesTheWholeFile) {
    const std::filesystem::path file = home() / "voice.opus";
    // 70000 is above 65535, so the content needs the db header with a 32-bit length: 70000 is
    // 0x11170, written 00 01 11 70.
    const std::string content(70000, 'O');
    ASSERT_TRUE(os::writeFileAtomically(file, content));
    auto message = halyard::VYMessageVoice::init();
    route(*message);
    message->path = file.string();
    message->duration = 12;

    const std::vector<std::uint8_t> frame = *VYMessageFrame::write(*message);
    const std::string head =
        std::string("99 01 01 00 a4 31 30 30 31 a4 31 30 30 32 a0 ") + kFrameTime + " 92 0c db 00 01 11 70";
    EXPECT_EQ(toHex(std::vector<std::uint8_t>(frame.begin(), frame.begin() + static_cast<long>(hexBytes(head).size()))),
              head);
    // The head is 31 bytes and the id 9, so the frame has 31 + 70000 + 9 = 70040 bytes. Together
    // with the checks of both ends, this leaves room for the content and nothing else.
    EXPECT_EQ(frame.size(), hexBytes(head).size() + content.size() + hexBytes(kFrameId).size());
    EXPECT_EQ(toHex(std::vector<std::uint8_t>(frame.end() - static_cast<long>(hexBytes(kFrameId).size()),
                                              frame.end())),
              kFrameId);

    const halyard::VYMessagePtr read = VYMessageFrame::read(frame);
    const auto* voice = dynamic_cast<const halyard::VYMessageVoice*>(read.get());
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->duration, 12);
    EXPECT_FALSE(voice->isPlayed);
    ASSERT_TRUE(voice->fileName && voice->path);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(voice->fileName->rfind("upload/", 0), 0u);
    EXPECT_EQ(os::readFile(*voice->path), content);
}

TEST_F(ChatFrameTest, EveryKindReadsBackFieldForField) {
    auto command = halyard::VYMessageCMD::init();
    route(*command);
    command->action = "reboot";
    const halyard::VYMessagePtr readCommand = VYMessageFrame::read(*VYMessageFrame::write(*command));
    const auto* cmd = dynamic_cast<const halyard::VYMessageCMD*>(readCommand.get());
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->action, "reboot");
    EXPECT_EQ(cmd->mType, VYMessage::kTypeCommand);

    auto file = halyard::VYMessageFileNormal::init();
    route(*file);
    file->fileName = "plan.pdf";
    file->remoteUrl = "http://files/plan.pdf";
    // Larger than 32 bits can hold, so a size narrowed on the way out or in would not come back
    // equal.
    file->fileSize = 5000000000;
    const halyard::VYMessagePtr readFile = VYMessageFrame::read(*VYMessageFrame::write(*file));
    const auto* normal = dynamic_cast<const halyard::VYMessageFileNormal*>(readFile.get());
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->fileName, "plan.pdf");
    EXPECT_EQ(normal->remoteUrl, "http://files/plan.pdf");
    EXPECT_EQ(normal->fileSize, 5000000000);

    const std::filesystem::path thumbnail = home() / "thumb.jpg";
    ASSERT_TRUE(os::writeFileAtomically(thumbnail, "JPEGDATA"));
    auto picture = halyard::VYMessageFileImage::init();
    route(*picture);
    picture->thumbnailPath = thumbnail.string();
    picture->thumbmnailWidth = 320;
    picture->thumbnailHeight = 240;
    picture->width = 800;
    picture->height = 600;
    picture->remoteUrl = "http://files/p.jpg";
    picture->fileSize = 123456;
    const std::string frame = frameHex(*picture);
    // 97 opens an array of seven, cd 01 40 is 320, cc f0 is 240, and a8 heads the eight bytes of
    // "JPEGDATA". The two sizes differ, so swapping them would break the match.
    EXPECT_NE(frame.find("97 cd 01 40 cc f0 a8"), std::string::npos) << frame;  // width before height
    const halyard::VYMessagePtr readPicture = VYMessageFrame::read(*VYMessageFrame::write(*picture));
    const auto* image = dynamic_cast<const halyard::VYMessageFileImage*>(readPicture.get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->thumbmnailWidth, 320);
    EXPECT_EQ(image->thumbnailHeight, 240);
    EXPECT_EQ(image->width, 800);
    EXPECT_EQ(image->height, 600);
    EXPECT_EQ(image->remoteUrl, "http://files/p.jpg");
    EXPECT_EQ(image->fileSize, 123456);
    // The frame brings the thumbnail's bytes but only an address for the picture itself, so there
    // is no local path after reading.
    EXPECT_FALSE(image->localPath);
    ASSERT_TRUE(image->thumbnailPath);
    EXPECT_EQ(std::filesystem::path(*image->thumbnailPath).extension(), ".jpg");
    EXPECT_EQ(os::readFile(*image->thumbnailPath), "JPEGDATA");

    // These fields do not depend on the kind. The direction was 1 on the written message and is 0
    // on the one read, and the conversation takes its name from the sender.
    for (const halyard::VYMessagePtr& read : {readCommand, readFile, readPicture}) {
        EXPECT_EQ(read->fromid, "1001");
        EXPECT_EQ(read->toid, "1002");
        EXPECT_EQ(read->mTime, 1500000000);
        EXPECT_EQ(read->mDirect, 0);
        EXPECT_EQ(read->mStatus, VYMessage::kStatusDone);
        EXPECT_TRUE(read->isUnread);
        EXPECT_EQ(read->dbConversationId(), "u1001");
    }
}

TEST_F(ChatFrameTest, AWriterMissingAValueMakesNoFrame) {
    auto text = halyard::VYMessageText::init();
    route(*text);
    // An unset text is refused, unlike the empty text that another test writes as a0.
    EXPECT_FALSE(VYMessageFrame::write(*text)) << "no text";
    text->messageText = "hi";
    text->fromid.reset();
    EXPECT_FALSE(VYMessageFrame::write(*text)) << "no sender";

    auto voice = halyard::VYMessageVoice::init();
    route(*voice);
    // The path is set but no such file exists. The writer has to load the content while it builds
    // the frame, so a failed read means no frame at all.
    voice->path = (home() / "missing.opus").string();
    EXPECT_FALSE(VYMessageFrame::write(*voice)) << "unreadable voice file";

    auto picture = halyard::VYMessageFileImage::init();
    route(*picture);
    picture->thumbnailPath = (home() / "missing.jpg").string();
    picture->remoteUrl = "http://files/p.jpg";
    EXPECT_FALSE(VYMessageFrame::write(*picture)) << "unreadable thumbnail";

    auto file = halyard::VYMessageFileNormal::init();
    route(*file);
    // Only the name is given. The remote address stays unset, and that alone stops the frame.
    file->fileName = "a.pdf";
    EXPECT_FALSE(VYMessageFrame::write(*file)) << "no address";
}

TEST_F(ChatFrameTest, ReaderTakesLenientNumbersAndIgnoresWhatFollows) {
    MessagePackValue::Array elements = commonElements(VYMessage::kTypeText);
    elements[5] = MessagePackValue::utf8("hi");
    elements[6] = MessagePackValue(std::int64_t{1500000000});  // the time as an integer
    // This takes index 7, where a written text frame has its id. A string there does not make the
    // reader drop the frame.
    elements.push_back(MessagePackValue::utf8("extra"));
    std::vector<std::uint8_t> payload = peerFrame(elements);
    payload.push_back(0x01);  // a second object
    const halyard::VYMessagePtr read = VYMessageFrame::read(payload);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mTime, 1500000000);
    EXPECT_EQ(dynamic_cast<const halyard::VYMessageText&>(*read).messageText, "hi");

    // With the 1 used elsewhere, this fixes the accepted versions at 1 and 2. The next test has 0
    // and 3 refused.
    elements[0] = MessagePackValue(std::int32_t{2});
    EXPECT_TRUE(VYMessageFrame::read(peerFrame(elements))) << "version 2 is read";
}

TEST_F(ChatFrameTest, HostileFramesAreDroppedWithoutStoringFiles) {
    const auto voiceFrame = [](MessagePackValue kind) {
        MessagePackValue::Array elements = commonElements(VYMessage::kTypeVoice);
        elements.push_back(std::move(kind));
        return elements;
    };
    // Starts from a valid text frame and spoils one element, so a refusal can come only from that
    // element. The index must be from 0 to 6, the elements that commonElements fills.
    const auto withElement = [](std::size_t index, MessagePackValue value) {
        MessagePackValue::Array elements = commonElements(VYMessage::kTypeText);
        elements[5] = MessagePackValue::utf8("hi");
        elements[index] = std::move(value);
        return elements;
    };
    MessagePackValue::Array shortFrame = commonElements(VYMessage::kTypeText);
    // Keeps version, type, chat type and both ids, and cuts off the content and the time.
    shortFrame.resize(5);
    const MessagePackValue voiceBytes = MessagePackValue(MessagePackValue::Bytes(10, 1));
    // The first four payloads are empty, a bare integer, an array of two and a string. The last
    // two announce 4294967295 bytes and 4294967295 elements with almost nothing behind them, so
    // the reader must not rely on an announced length.
    const std::vector<std::vector<std::uint8_t>> dropped = {
        {},
        hexBytes("01"),
        hexBytes("92 01 00"),
        hexBytes("d9 01 41"),
        peerFrame(withElement(0, MessagePackValue(std::int32_t{3}))),           // a later version
        peerFrame(withElement(0, MessagePackValue(std::int32_t{0}))),
        peerFrame(withElement(1, MessagePackValue(std::int32_t{9}))),           // an unknown kind
        peerFrame(withElement(0, MessagePackValue::utf8("1"))),                 // a version that is no number
        peerFrame(withElement(3, MessagePackValue(std::int32_t{1001}))),        // a sender that is a number
        peerFrame(withElement(5, MessagePackValue(std::int32_t{7}))),           // text content that is a number
        peerFrame(withElement(6, MessagePackValue::utf8("now"))),               // a time that is bytes
        peerFrame(shortFrame),
        peerFrame(commonElements(VYMessage::kTypeVoice)),                       // no kind element
        peerFrame(voiceFrame(MessagePackValue::utf8("x"))),                     // kind element not an array
        peerFrame(voiceFrame(MessagePackValue::Array{MessagePackValue(std::int32_t{12})})),
        peerFrame(voiceFrame(MessagePackValue::Array{voiceBytes, voiceBytes})),  // duration as bytes
        peerFrame(voiceFrame(MessagePackValue::Array{MessagePackValue(std::int32_t{1}), MessagePackValue(std::int32_t{2})})),
        hexBytes("98 01 01 00 a4 31 30 30 31 a4 31 30 30 32 a0 cb 41 d6 5a 0b c0 00 00 00 92 0c db ff ff ff ff"),
        hexBytes("dd ff ff ff ff 01"),
    };
    // Counted before the loop and compared afterwards, so files already in the folder do not
    // matter. A refused frame must not leave behind a voice file it had begun to store.
    const std::size_t filesBefore = uploadFiles();
    for (std::size_t index = 0; index < dropped.size(); ++index) {
        EXPECT_FALSE(VYMessageFrame::read(dropped[index])) << index;
    }
    EXPECT_EQ(uploadFiles(), filesBefore);
}

}  // namespace
}  // namespace lumesca::test
