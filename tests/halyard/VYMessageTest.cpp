/*
 * Checks the messages of the chat kit: how their ids are drawn, which conversation they belong to,
 * and how they pass through their binary archive. Ids come from a generator shared by the process,
 * so the id tests compare values drawn one after another while the fixture's clock is moved. The
 * archive tests encode messages and decode them again, or hand the decoder maps built by hand,
 * with one defect each or in the older dialect. A decoded message arrives as a base pointer, and
 * the cast to its class is itself part of the check.
 */
#include <algorithm>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "ChatStoreFixture.h"
#include "halyard/MessageIdGenerator.h"
#include "halyard/MessagePackPacker.h"
#include "halyard/StandardTime.h"
#include "halyard/VYMessageArchive.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"

namespace lumesca::test {
namespace {

using halyard::MessageIdGenerator;
using halyard::MessagePackValue;
using halyard::VYMessage;
using halyard::VYMessageArchive;

class VYMessageTest : public ChatStoreFixture {
  protected:
    // The second an id was made in.
    static std::int64_t secondOf(std::uint64_t id) {
        // The second sits above the count and tag bits, so shifting both away leaves it alone.
        return static_cast<std::int64_t>(id >> (MessageIdGenerator::kCountBits + MessageIdGenerator::kTagBits));
    }
};

TEST_F(VYMessageTest, IdsFollowTheSecondAndNeverGoBack) {
    const std::uint64_t first = halyard::VYMessageText::init()->msgID;
    EXPECT_EQ(secondOf(first), halyard::standardTime());
    // Drawn without moving the clock, so the order must come from the bits below the second.
    const std::uint64_t second = halyard::VYMessageText::init()->msgID;
    EXPECT_GT(second, first);
    EXPECT_EQ(secondOf(second), halyard::standardTime());

    clock().set(kStartSeconds - 3600);  // the clock set back an hour
    const std::uint64_t third = halyard::VYMessageText::init()->msgID;
    // Only the order is checked here: with the clock an hour behind, an id built from the current
    // second would fall below the earlier ones.
    EXPECT_GT(third, second);

    // Ten seconds past the start the clock is ahead of the ids already issued, so the second in
    // the id must match it again.
    clock().set(kStartSeconds + 10);
    const std::uint64_t later = halyard::VYMessageText::init()->msgID;
    EXPECT_EQ(secondOf(later), halyard::standardTime());
    EXPECT_LT(later, std::uint64_t{1} << 62) << "positive in the store's and the frame's signed integers";
}

// Two phones of one account (each its own process) write in the same second: a receiver knows a message by
// its sender and the sender's id, so each message needs an id of its own.
TEST_F(VYMessageTest, TwoProcessesOfOneAccountWritingInOneSecondGetDistinctIds) {
    // A generator object of its own plays the second phone, while createMsgID() draws from this
    // process's generator.
    MessageIdGenerator otherPhone;
    std::vector<std::uint64_t> here;
    std::vector<std::uint64_t> there;
    // The clock stands still for all 300 rounds, so the second cannot tell the two series apart.
    for (int index = 0; index < 300; ++index) {
        here.push_back(VYMessage::createMsgID());
        there.push_back(otherPhone.draw(halyard::standardTime()));
    }
    EXPECT_TRUE(std::ranges::is_sorted(there));
    std::vector<std::uint64_t> both;
    // set_intersection needs both inputs sorted. The line above checks `there`; `here` relies on
    // createMsgID() rising from call to call.
    std::ranges::set_intersection(here, there, std::back_inserter(both));
    // front() is reached only when the check fails, since gtest evaluates the message only then,
    // and at that point the vector has an element.
    EXPECT_TRUE(both.empty()) << both.size() << " ids given by both, the first " << both.front();
}

TEST_F(VYMessageTest, TwoThreadsDrawingAtOnceGetDistinctIncreasingIds) {
    constexpr int kPerThread = 5000;
    std::vector<std::uint64_t> drawn[2];
    std::thread threads[2];
    for (int index = 0; index < 2; ++index) {
        // The index is captured by value because the loop variable changes while the thread runs.
        // Each thread appends to its own vector, so the generator is the only thing both use at
        // once.
        threads[index] = std::thread([&drawn, index] {
            for (int count = 0; count < kPerThread; ++count) {
                drawn[index].push_back(VYMessage::createMsgID());
            }
        });
    }
    // Joining first makes the vectors complete and safe to read from this thread.
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<std::uint64_t> all;
    for (const auto& ids : drawn) {
        // is_sorted accepts equal neighbours, so a repeated id passes here and is left to the
        // search below.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        all.insert(all.end(), ids.begin(), ids.end());
    }
    // adjacent_find sees only neighbours, so the 10000 ids are sorted to bring an id drawn by both
    // threads together.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an id was issued twice";
}

TEST_F(VYMessageTest, ConversationKeysFollowDirectionAndChatType) {
    // The conversation is named after the other party: the sender of an incoming message, the
    // recipient of an outgoing one. Both directions with user 7 must therefore end in the same
    // key, u7.
    auto incoming = halyard::VYMessageText::init();
    incoming->fromid = "7";
    incoming->toid = "1001";
    auto outgoing = outgoingText("7", "hi");
    auto group = outgoingText("55", "hi", VYMessage::kChatTypeGroup);
    // 5 is a chat type other than the group one, and its key takes the u prefix like a single
    // chat.
    auto otherType = outgoingText("9", "hi", 5);

    EXPECT_EQ(incoming->conversationId(), "7");
    EXPECT_EQ(incoming->dbConversationId(), "u7");
    EXPECT_EQ(outgoing->conversationId(), "7");
    EXPECT_EQ(outgoing->dbConversationId(), "u7");
    EXPECT_EQ(group->dbConversationId(), "g55");
    EXPECT_EQ(otherType->dbConversationId(), "u9");
    EXPECT_EQ(outgoing->mDirect, 1);
    EXPECT_FALSE(outgoing->isUnread);
    EXPECT_TRUE(incoming->isUnread);
}

TEST_F(VYMessageTest, ACopyKeepsItsSourcesIdAndTheGeneratorMovesOn) {
    auto source = outgoingText("7", "hi");
    const halyard::VYMessagePtr copy = source->copyWithZone();
    const auto* text = dynamic_cast<const halyard::VYMessageText*>(copy.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->msgID, source->msgID);
    EXPECT_EQ(text->messageText, "hi");
    EXPECT_EQ(text->toid, "7");
    // The next id must lie more than one above the source's, so a generator that had only stepped
    // to the neighbouring number would fail.
    EXPECT_GT(VYMessage::createMsgID(), source->msgID + 1);
}

TEST_F(VYMessageTest, EveryClassRoundTripsThroughItsArchive) {
    auto text = outgoingText("7", "héllo");
    text->msgID = 0xfedcba9876543210;  // above 2^63: kept bit for bit
    auto command = halyard::VYMessageCMD::init();
    command->action = "reboot";
    command->fromid = "8";
    auto voice = halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(0, "7", "upload/1.opus", 12);
    auto file = halyard::VYMessageFileNormal::init();
    file->fileName = "a.pdf";
    file->remoteUrl = "http://files/a.pdf";
    file->localPath = "/tmp/a.pdf";
    // Larger than 32 bits hold (4294967296), so a size narrowed on the way would come back
    // changed.
    file->fileSize = 5000000000;
    auto picture = halyard::VYMessageFileImage::init();
    picture->chatType = 1;
    picture->toid = "55";
    picture->mStatus = 2;
    picture->height = 600;
    picture->width = 800;
    picture->thumbnailHeight = 240;
    picture->thumbmnailWidth = 320;
    picture->thumbnailSize = 4567;
    picture->thumbnailFileName = "t.jpg";
    picture->thumbnailPath = "/upload/t.jpg";
    picture->isSendOriginalImage = true;
    picture->remoteUrl = "http://files/p.jpg";

    // Returns the base class pointer. Which class stands behind it is decided by the decoder, and
    // the casts below fail if it picked another.
    const auto roundTrip = [](const VYMessage& message) {
        return VYMessageArchive::unarchive(*VYMessageArchive::archive(message));
    };
    const auto decodedText = std::dynamic_pointer_cast<halyard::VYMessageText>(roundTrip(*text));
    ASSERT_TRUE(decodedText);
    EXPECT_EQ(decodedText->messageText, "héllo");
    EXPECT_EQ(decodedText->msgID, text->msgID);
    EXPECT_EQ(decodedText->mTime, text->mTime);
    EXPECT_EQ(decodedText->mDirect, 1);
    EXPECT_FALSE(decodedText->isUnread);
    EXPECT_EQ(decodedText->fromid, "1001");

    const auto decodedCommand = std::dynamic_pointer_cast<halyard::VYMessageCMD>(roundTrip(*command));
    ASSERT_TRUE(decodedCommand);
    EXPECT_EQ(decodedCommand->action, "reboot");
    // The recipient was never set and must come back unset, not as an empty text.
    EXPECT_FALSE(decodedCommand->toid);

    const auto decodedVoice = std::dynamic_pointer_cast<halyard::VYMessageVoice>(roundTrip(*voice));
    ASSERT_TRUE(decodedVoice);
    EXPECT_EQ(decodedVoice->fileName, "upload/1.opus");
    // The path was not passed in but set by the factory, so it is compared with the source's own.
    EXPECT_EQ(decodedVoice->path, voice->path);
    EXPECT_EQ(decodedVoice->duration, 12);
    EXPECT_TRUE(decodedVoice->isPlayed);

    const auto decodedFile = std::dynamic_pointer_cast<halyard::VYMessageFileNormal>(roundTrip(*file));
    ASSERT_TRUE(decodedFile);
    EXPECT_EQ(decodedFile->fileName, "a.pdf");
    EXPECT_EQ(decodedFile->remoteUrl, "http://files/a.pdf");
    EXPECT_EQ(decodedFile->localPath, "/tmp/a.pdf");
    EXPECT_EQ(decodedFile->fileSize, 5000000000);
    EXPECT_EQ(decodedFile->mType, VYMessage::kTypeFile);

    const auto decodedPicture = std::dynamic_pointer_cast<halyard::VYMessageFileImage>(roundTrip(*picture));
    ASSERT_TRUE(decodedPicture);
    EXPECT_EQ(decodedPicture->chatType, 1);
    EXPECT_EQ(decodedPicture->toid, "55");
    EXPECT_EQ(decodedPicture->mStatus, 2);
    EXPECT_EQ(decodedPicture->height, 600);
    EXPECT_EQ(decodedPicture->width, 800);
    EXPECT_EQ(decodedPicture->thumbnailHeight, 240);
    EXPECT_EQ(decodedPicture->thumbmnailWidth, 320);
    EXPECT_EQ(decodedPicture->thumbnailSize, 4567);
    EXPECT_EQ(decodedPicture->thumbnailFileName, "t.jpg");
    EXPECT_EQ(decodedPicture->thumbnailPath, "/upload/t.jpg");
    EXPECT_TRUE(decodedPicture->isSendOriginalImage);
    EXPECT_EQ(decodedPicture->remoteUrl, "http://files/p.jpg");
    EXPECT_EQ(decodedPicture->msgID, picture->msgID);
}

TEST_F(VYMessageTest, DamagedArchivesDecodeToNothing) {
    const std::vector<std::uint8_t> sound = *VYMessageArchive::archive(*outgoingText("7", "hi"));
    // Builds an archive with a class name, a version and one further field, so that each case
    // below can be wrong in a single place.
    const auto archiveWith = [](std::string_view className, std::int32_t version, std::string_view key,
                                MessagePackValue value) {
        MessagePackValue::Map entries{
            {MessagePackValue::utf8("$class"), MessagePackValue::utf8(className)},
            {MessagePackValue::utf8("$version"), MessagePackValue(version)},
            {MessagePackValue::utf8(key), std::move(value)}};
        return *halyard::MessagePackPacker::pack(MessagePackValue(std::move(entries)));
    };
    // In order: no bytes; a sound archive cut in half; a lone integer instead of a map; a class
    // that is no message; version 2; an integer where the text belongs; a text where the type
    // number belongs; a type number of 2^40, too large for 32 bits; an integer for a boolean; and
    // text bytes that are not valid UTF-8.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {},
        std::vector<std::uint8_t>(sound.begin(), sound.begin() + static_cast<long>(sound.size() / 2)),
        hexBytes("01"),
        archiveWith("NSString", 1, "KEY_1", MessagePackValue::utf8("x")),
        archiveWith("VYMessageText", 2, "KEY_1", MessagePackValue::utf8("x")),
        archiveWith("VYMessageText", 1, "KEY_1", MessagePackValue(std::int32_t{5})),
        archiveWith("VYMessageText", 1, "mType", MessagePackValue::utf8("0")),
        archiveWith("VYMessageText", 1, "mType", MessagePackValue(std::int64_t{1} << 40)),
        archiveWith("VYMessageText", 1, "isUnread", MessagePackValue(std::int32_t{1})),
        archiveWith("VYMessageText", 1, "KEY_1", MessagePackValue(MessagePackValue::Bytes{0xff, 0xfe})),
    };
    for (std::size_t index = 0; index < damaged.size(); ++index) {
        EXPECT_FALSE(VYMessageArchive::unarchive(damaged[index])) << index;
    }
    // The undamaged archive still decodes, which shows that the refusals above come from the
    // damage.
    EXPECT_TRUE(VYMessageArchive::unarchive(sound));
}

// The store keeps the messages of earlier runs, archived in the chat kit's classic dialect (texts as raw
// strings): they read as before.
TEST_F(VYMessageTest, ArchivesStoredInTheClassicDialectStillRead) {
    // 300 bytes do not fit the short raw form, which ends at 31, so the length takes two bytes of
    // its own.
    const std::string longText(300, 'x');  // a raw 16 string
    // The map leaves out fields such as toid, and the message must still decode. The id goes in as
    // a signed integer, where its top bit makes it negative, and must come back as the same
    // unsigned value. The time needs more than 32 bits.
    MessagePackValue::Map entries{
        {MessagePackValue::utf8("$class"), MessagePackValue::utf8("VYMessageText")},
        {MessagePackValue::utf8("$version"), MessagePackValue(std::int32_t{1})},
        {MessagePackValue::utf8("mType"), MessagePackValue(std::int32_t{0})},
        {MessagePackValue::utf8("fromid"), MessagePackValue::utf8("1001")},
        {MessagePackValue::utf8("mTime"), MessagePackValue(std::int64_t{1700000000123})},
        {MessagePackValue::utf8("isUnread"), MessagePackValue(true)},
        {MessagePackValue::utf8("msgID"), MessagePackValue(static_cast<std::int64_t>(0xfedcba9876543210))},
        {MessagePackValue::utf8("KEY_1"), MessagePackValue::utf8(longText)}};
    const auto blob = halyard::MessagePackPacker::pack(MessagePackValue(std::move(entries)));
    ASSERT_TRUE(blob);
    const auto text = std::dynamic_pointer_cast<halyard::VYMessageText>(VYMessageArchive::unarchive(*blob));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->messageText, longText);
    EXPECT_EQ(text->fromid, "1001");
    EXPECT_EQ(text->mTime, 1700000000123);
    EXPECT_TRUE(text->isUnread);
    EXPECT_EQ(text->msgID, 0xfedcba9876543210);
}

}  // namespace
}  // namespace lumesca::test
