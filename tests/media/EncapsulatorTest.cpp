/*
 * Feeds raw PCM to the voice-note writer and reads the finished Ogg file back page by page. The
 * usual order is to set the delegate, prepare, feed, stop and then wait for the delegate's event.
 * The wait matters because the writer finishes its pages on a queue, so a file read straight after
 * the stop could still be short. The expected numbers rest on one frame being 160 16-bit samples,
 * or 320 bytes of PCM, which becomes one 20-byte packet, with up to 205 packets to a page.
 */
#include <speex/speex.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/voicenote/Encapsulator.h"
#include "media/voicenote/VoiceNoteFormat.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/os/Random.h"
#include "support/OggTestFiles.h"
#include "support/ScratchDirectory.h"
#include "support/VoiceNoteWriting.h"

namespace lumesca {
namespace {

using test::Bytes;
using test::OggPageInfo;
using test::RecordedEncapsulatingDelegate;

// Joins four little-endian bytes into an int. The bytes are gathered in an unsigned value because
// the top one is shifted into bit 31, and the cast at the end brings negatives back: FF FF FF FF
// gives -1, which the header check needs. Reading with at() makes a short packet throw instead of
// running past its end.
std::int32_t encapsulatorTestInt32(const Bytes& packet, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t byte = 0; byte < 4; ++byte) {
        value |= static_cast<std::uint32_t>(packet.at(offset + byte)) << (8 * byte);
    }
    return static_cast<std::int32_t>(value);
}

class EncapsulatorTest : public ::testing::Test {
  protected:
    // Runs after a failed test as well, so the fixed random source that the serial number test
    // installs does not carry over into the tests after it.
    void TearDown() override { os::restoreRandomSource(); }

    // Feeds `bytes` of speech in capture-sized pieces that do not fall on frame boundaries.
    static void feed(Encapsulator& encapsulator, std::size_t bytes) {
        // The extra sample covers an odd byte count and keeps the signal from being empty. 330
        // bytes ask for 166 samples, which is 332 bytes, and 0 bytes ask for one sample that the
        // loop then never sends.
        const auto pcm = av::speechLikeSignal(bytes / 2 + 1);
        const auto* data = reinterpret_cast<const std::uint8_t*>(pcm.data());
        for (std::size_t offset = 0; offset < bytes;) {
            // 777 is odd and no multiple of 320, so pieces end inside a frame and even inside a
            // sample. The first one holds two frames and 137 bytes over, which the writer has to
            // keep and join to the next piece.
            const std::size_t piece = std::min<std::size_t>(777, bytes - offset);
            encapsulator.inputPCMDataFromBuffer_size(data + offset, piece);
            offset += piece;
        }
    }

    test::ScratchDirectory scratch_{"lumesca-encapsulator"};
    std::shared_ptr<RecordedEncapsulatingDelegate> delegate_ = std::make_shared<RecordedEncapsulatingDelegate>();
};

// One recording length and the audio pages it must give. The header and comment pages are not
// counted in packetsPerAudioPage, so an empty list still means a file of two pages.
struct LayoutCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the list and hold
    // only characters that GoogleTest accepts there.
    std::string name;
    std::size_t pcmBytes;
    std::vector<std::size_t> packetsPerAudioPage;
};

std::vector<std::size_t> encapsulatorTestSixtySecondPages() {
    // 60 seconds at 50 frames a second are 3000 packets: 14 full pages take 2870 and the last page
    // holds the other 130.
    std::vector<std::size_t> pages(14, 205);
    pages.push_back(130);
    return pages;
}

class EncapsulatorLayoutTest : public EncapsulatorTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(EncapsulatorLayoutTest, WritesHeaderCommentAndAudioPagesAsLiboggReadsThem) {
    const auto& layout = GetParam();
    const auto path = scratch_ / "note";
    {
        Encapsulator encapsulator(path);
        encapsulator.setDelegete(delegate_);
        ASSERT_TRUE(encapsulator.prepareForEncapsulating());
        feed(encapsulator, layout.pcmBytes);
        encapsulator.stopEncapsulating(false);
        // Waiting inside the block keeps the writer alive until its event has come. The file is
        // read after the block, when the writer is gone.
        ASSERT_TRUE(delegate_->waitForEvents(1));
    }
    EXPECT_EQ(delegate_->events(), (std::vector<RecordedEncapsulatingDelegate::Event>{{"over", path}}));

    std::size_t trailing = 0;
    const auto pages = test::readOggPages(test::readBytes(path), &trailing);
    EXPECT_EQ(trailing, 0u);
    // Fatal on a mismatch, because the code below indexes pages[0], pages[1] and, for each later
    // page, packetsPerAudioPage[index - 2].
    ASSERT_EQ(pages.size(), 2 + layout.packetsPerAudioPage.size());

    const auto& header = pages[0];
    EXPECT_TRUE(header.beginningOfStream);
    EXPECT_EQ(header.granule, 0);
    ASSERT_EQ(header.packets.size(), 1u);
    const Bytes& headerPacket = header.packets[0];
    // 8 bytes of name, 20 of version and 13 four-byte fields make up the 80. The size is asserted
    // first because the strings below are built from iterators at fixed offsets.
    ASSERT_EQ(headerPacket.size(), 80u);
    EXPECT_EQ(std::string(headerPacket.begin(), headerPacket.begin() + 8), "Speex   ");
    // The version our notes declare, not the linked library's, NUL-padded to its 20 bytes.
    const std::string declared = "speex-1.2beta3";
    EXPECT_EQ(std::string(headerPacket.begin() + 8, headerPacket.begin() + 28),
              declared + std::string(20 - declared.size(), '\0'));
    // The integer fields of the Speex header in order, starting at offset 28. The sample rate of
    // 8000 is therefore at offset 36 and the frame size of 160 at offset 56. That frame size is
    // also the step by which the granule positions below must grow.
    const std::vector<std::int32_t> fields = {1, 80, 8000, 0, 4, 1, -1, 160, 1, 1, 0, 0, 0};
    for (std::size_t field = 0; field < fields.size(); ++field) {
        EXPECT_EQ(encapsulatorTestInt32(headerPacket, 28 + 4 * field), fields[field]) << "field at " << 28 + 4 * field;
    }

    const auto& comment = pages[1];
    EXPECT_FALSE(comment.beginningOfStream);
    EXPECT_EQ(comment.granule, 0);
    ASSERT_EQ(comment.packets.size(), 1u);
    const Bytes& commentPacket = comment.packets[0];
    // A 4-byte length, the 27 characters of the label and a 4-byte count of zero comments make 35.
    // A label of another length changes this size, the 27 below and the offset of the count.
    ASSERT_EQ(commentPacket.size(), 35u);
    EXPECT_EQ(encapsulatorTestInt32(commentPacket, 0), 27);
    EXPECT_EQ(std::string(commentPacket.begin() + 4, commentPacket.begin() + 31), voicenote::kEncoderLabel);
    EXPECT_EQ(encapsulatorTestInt32(commentPacket, 31), 0);

    std::int64_t packets = 0;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const auto& page = pages[index];
        EXPECT_EQ(page.sequence, static_cast<long>(index));
        EXPECT_EQ(page.serial, pages[0].serial);
        // Not even the last page carries the end-of-stream mark, so a reader has to take the end
        // of the file as the end of the note.
        EXPECT_FALSE(page.endOfStream);
        if (index < 2) {
            continue;
        }
        EXPECT_FALSE(page.beginningOfStream);
        EXPECT_EQ(page.packets.size(), layout.packetsPerAudioPage[index - 2]) << "page " << index;
        packets += static_cast<std::int64_t>(page.packets.size());
        // The granule is the running count of samples up to the end of the page, not the samples
        // in that page. With 206 frames the first audio page says 32800 and the second, which
        // holds a single packet, says 32960.
        EXPECT_EQ(page.granule, 160 * packets) << "page " << index;
        for (const auto& packet : page.packets) {
            EXPECT_EQ(packet.size(), 20u);
        }
    }
    // The serial is a remainder of 8888, so 0 to 8887 is its whole range. This test leaves the
    // random source alone and can check no more than that.
    EXPECT_GE(pages[0].serial, 0);
    EXPECT_LT(pages[0].serial, 8888);
}

// The lengths sit at the edges: no frame, one frame, exactly one full page and one packet beyond
// it. 330 bytes leave 10 over after the first frame, and these must not be padded into a second
// packet.
INSTANTIATE_TEST_SUITE_P(
    Frames, EncapsulatorLayoutTest,
    ::testing::Values(LayoutCase{"NoFrame", 0, {}}, LayoutCase{"OneFrame", 320, {1}},
                      LayoutCase{"FullPage", 205 * 320, {205}}, LayoutCase{"FullPageAndOne", 206 * 320, {205, 1}},
                      LayoutCase{"SixtySeconds", 3000 * 320, encapsulatorTestSixtySecondPages()},
                      LayoutCase{"TailUnderAFrameDropped", 330, {1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(EncapsulatorTest, SerialNumberIsARandom32BitValueModulo8888) {
    // Every random byte is 0xAB, so the 32-bit draw is 0xABABABAB.
    os::setRandomSource([](std::uint32_t) { return 0xABu; });
    const auto path = scratch_ / "note";
    ASSERT_TRUE(test::writeVoiceNote(path, av::speechLikeSignal(160)));
    const auto pages = test::readOggPages(test::readBytes(path));
    ASSERT_FALSE(pages.empty());
    // 2880154539 % 8888 is 7027. The draw has to stay unsigned: read as a signed 32-bit value it
    // would be negative, and so would the remainder.
    EXPECT_EQ(pages[0].serial, static_cast<int>(0xABABABABu % 8888u));
}

TEST_F(EncapsulatorTest, FileAlreadyAtThePathIsDeletedOnCreationAndReset) {
    const auto first = scratch_ / "first";
    const auto second = scratch_ / "second";
    test::writeBytes(first, Bytes(10, 1));
    test::writeBytes(second, Bytes(10, 2));
    // Creating the writer is enough to remove an old file, with no prepare needed. The second file
    // must survive until the writer is pointed at it.
    Encapsulator encapsulator(first);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    encapsulator.resetWithFileName(second);
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_EQ(encapsulator.fileName(), second);
}

TEST_F(EncapsulatorTest, CancelledFileKeepsWhatIsWrittenAndReportsNothing) {
    const auto cancelled = scratch_ / "cancelled";
    const auto next = scratch_ / "next";
    Encapsulator encapsulator(cancelled);
    encapsulator.setDelegete(delegate_);
    ASSERT_TRUE(encapsulator.prepareForEncapsulating());
    // 300 frames are one full page and 95 packets over, which a normal stop would write as a short
    // last page. How far the queue has come at the cancel is a matter of timing, so the checks at
    // the end accept the file with or without its full page.
    feed(encapsulator, 300 * 320);
    encapsulator.stopEncapsulating(true);
    // A stop after a cancel does not undo it.
    encapsulator.stopEncapsulating(false);
    EXPECT_FALSE(encapsulator.moreDataInputing());

    // The same writer serves the next file; its report is the only one, since its queue runs in order.
    encapsulator.resetWithFileName(next);
    ASSERT_TRUE(encapsulator.prepareForEncapsulating());
    feed(encapsulator, 320);
    encapsulator.stopEncapsulating(false);
    ASSERT_TRUE(delegate_->waitForEvents(1));
    EXPECT_EQ(delegate_->events(), (std::vector<RecordedEncapsulatingDelegate::Event>{{"over", next}}));

    std::size_t trailing = 0;
    // The event for the next file came off the same queue after the cancelled file's work, so
    // nothing is writing here any more. The file is read under its own name, which a cancelled
    // note therefore also receives.
    const auto pages = test::readOggPages(test::readBytes(cancelled), &trailing);
    EXPECT_EQ(trailing, 0u);
    ASSERT_GE(pages.size(), 2u);
    // Whole pages only, and none flushed after the cancel: a last page would hold fewer than 205 packets.
    for (std::size_t index = 2; index < pages.size(); ++index) {
        EXPECT_EQ(pages[index].packets.size(), 205u);
    }
}

TEST_F(EncapsulatorTest, FileStillDrainingCompletesWithItsOwnPagesWhileTheNextIsWritten) {
    const auto draining = scratch_ / "draining";
    const auto next = scratch_ / "next";
    Encapsulator encapsulator(draining);
    encapsulator.setDelegete(delegate_);
    ASSERT_TRUE(encapsulator.prepareForEncapsulating());
    feed(encapsulator, 3000 * 320);
    encapsulator.stopEncapsulating(false);
    // There is no wait between the stop and the reset, so the first file's 3000 frames may still
    // be in the queue. Pages, counters and path have to belong to each file; if they were shared,
    // packets of one would end up in the other.
    encapsulator.resetWithFileName(next);
    ASSERT_TRUE(encapsulator.prepareForEncapsulating());
    feed(encapsulator, 206 * 320);
    encapsulator.stopEncapsulating(false);

    ASSERT_TRUE(delegate_->waitForEvents(2));
    EXPECT_EQ(delegate_->events(),
              (std::vector<RecordedEncapsulatingDelegate::Event>{{"over", draining}, {"over", next}}));
    // Counts the header and comment packets too, hence the 2 added to each expected number below.
    const auto countPackets = [](const std::filesystem::path& path) {
        std::size_t packets = 0;
        for (const auto& page : test::readOggPages(test::readBytes(path))) {
            packets += page.packets.size();
        }
        return packets;
    };
    EXPECT_EQ(countPackets(draining), 2u + 3000u);
    EXPECT_EQ(countPackets(next), 2u + 206u);
}

TEST_F(EncapsulatorTest, WriterHearsOnlyTheEndOfItsOwnFiles) {
    const auto otherDelegate = std::make_shared<RecordedEncapsulatingDelegate>();
    Encapsulator open(scratch_ / "open");
    open.setDelegete(delegate_);
    ASSERT_TRUE(open.prepareForEncapsulating());
    {
        Encapsulator other(scratch_ / "other");
        other.setDelegete(otherDelegate);
        ASSERT_TRUE(other.prepareForEncapsulating());
        feed(other, 320);
        other.stopEncapsulating(false);
        ASSERT_TRUE(otherDelegate->waitForEvents(1));
    }
    EXPECT_TRUE(delegate_->events().empty());

    // This writer was never fed, yet its stop is still reported: a note without audio ends like
    // any other.
    open.stopEncapsulating(false);
    ASSERT_TRUE(delegate_->waitForEvents(1));
    EXPECT_EQ(delegate_->events().front().fileName, scratch_ / "open");
    EXPECT_EQ(otherDelegate->events().size(), 1u);
}

TEST_F(EncapsulatorTest, NoteTakesItsNameOnlyOnceItsLastPageIsDown) {
    // A process killed mid-recording must not leave half a note where finished ones are looked for.
    const auto path = scratch_ / "note";
    // The pages are written under this second name. After the stop it is gone and the whole note
    // is at `path`.
    const auto writing = EncapsulatingOperation::writingFileName(path);
    test::writeBytes(writing, Bytes(10, 3));  // what an earlier, killed recording left behind
    Encapsulator encapsulator(path);
    EXPECT_FALSE(std::filesystem::exists(writing));
    encapsulator.setDelegete(delegate_);
    ASSERT_TRUE(encapsulator.prepareForEncapsulating());
    feed(encapsulator, 206 * 320);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(writing));

    encapsulator.stopEncapsulating(false);
    ASSERT_TRUE(delegate_->waitForEvents(1));
    EXPECT_FALSE(std::filesystem::exists(writing));
    std::size_t trailing = 0;
    std::size_t packets = 0;
    for (const auto& page : test::readOggPages(test::readBytes(path), &trailing)) {
        packets += page.packets.size();
    }
    EXPECT_EQ(packets, 2u + 206u);
    EXPECT_EQ(trailing, 0u);
}

TEST_F(EncapsulatorTest, MissingFolderRefusesTheFile) {
    const auto path = scratch_ / "missing" / "note";
    Encapsulator encapsulator(path);
    encapsulator.setDelegete(delegate_);
    EXPECT_FALSE(encapsulator.prepareForEncapsulating());
    EXPECT_FALSE(encapsulator.moreDataInputing());
    // A caller may go on delivering sound after a refused prepare. That input has to be dropped,
    // as nothing would ever drain the buffer.
    feed(encapsulator, 320);
    EXPECT_TRUE(encapsulator.getPCMDatas().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(EncapsulatorTest, PageThatCannotBeWrittenDeletesTheTornFileAndReportsFailure) {
    const auto path = scratch_ / "note";
    Encapsulator encapsulator(path);
    encapsulator.setDelegete(delegate_);
    ASSERT_TRUE(encapsulator.prepareForEncapsulating());
    // A folder in the place of the file being written makes every later append fail, whoever runs the test.
    const auto writing = EncapsulatingOperation::writingFileName(path);
    // The swap comes after prepare, which needs to open the file, and before the first audio, so
    // it is the audio pages that fail.
    std::filesystem::remove(writing);
    std::filesystem::create_directory(writing);
    // 206 frames give a full page while feeding and a short one at the stop. There is more than
    // one write to fail, but the failure must be reported once.
    feed(encapsulator, 206 * 320);
    encapsulator.stopEncapsulating(false);

    ASSERT_TRUE(delegate_->waitForEvents(1));
    EXPECT_EQ(delegate_->events(), (std::vector<RecordedEncapsulatingDelegate::Event>{{"failed", path}}));
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove(writing);
}

}  // namespace
}  // namespace lumesca
