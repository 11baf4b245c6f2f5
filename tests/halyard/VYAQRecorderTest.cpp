/*
 * Records from a simulated microphone with VYAQRecorder and checks the Opus file left behind. The
 * tests start a recorder, move time with advance(), call stop() and only then read the pages,
 * because the file gets its name at the end. Expectations come from sample counts at 16 kHz: a
 * buffer holds 1601 samples and a frame 960, which is 2880 in the file's 48 kHz granule positions.
 * The first buffer captured is left out of the file but still counts towards the seconds stop()
 * returns. Level notifications reach the fixture's counters through an observer.
 */
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "VoiceFixture.h"
#include "halyard/OstraVoiceNotifications.h"
#include "halyard/VYAQRecorder.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/PartFiles.h"
#include "support/OggTestFiles.h"

namespace lumesca {
namespace {

using halyard::VYAQRecorder;

class VYAQRecorderTest : public test::VoiceFixture {
  protected:
    void SetUp() override {
        VoiceFixture::SetUp();
        // 20 s of sound at 16 kHz, more than the longest test here uses: two captures of about 5 s
        // each.
        speakIntoMicrophone(16000 * 20);
        levels_ = os::NotificationCenter::defaultCenter().observe(
            halyard::OstraNotifyRecordLevel, [this](const os::Notification& note) {
                levelCount_ += 1;
                lastLevel_ = std::any_cast<int>(note.object);
            });
    }

    std::vector<test::OggPageInfo> pagesOf(const std::filesystem::path& path) {
        return test::readOggPages(test::readBytes(path));
    }

    std::filesystem::path path_ = home() / "voice.opus";
    std::atomic<int> levelCount_ = 0;
    std::atomic<int> lastLevel_ = -1;
    // Declared after the counters, so it is destroyed before them; its callback writes to both
    // through this.
    os::ObserverToken levels_;
};

TEST_F(VYAQRecorderTest, ASecondOfCaptureKeepsAllButTheFirstBuffer) {
    EXPECT_EQ(VYAQRecorder::bufferBytes(), 3202u);
    VYAQRecorder recorder;
    recorder.start(path_);
    ASSERT_TRUE(recorder.isRunning());
    recorder.start(home() / "other.opus");
    EXPECT_FALSE(std::filesystem::exists(home() / "other.opus")) << "a start while recording changes nothing";
    advance(1.0);
    // Zero although a second has passed: the nine full buffers are 9 * 1601 = 14409 samples, short
    // of the 16000 in a second.
    EXPECT_EQ(recorder.stop(), 0);
    EXPECT_FALSE(recorder.isRunning());

    // Nine full buffers and the partial one were captured; the first was dropped: 0.9 s are kept, the
    // partial buffer's sound included. That is 14 frames and 959 samples; the last frame's end position is
    // held to the end of its packet.
    const std::size_t kept = 8 * 1601 + (16000 - 9 * 1601);
    ASSERT_EQ(kept, 14 * 960 + 959);
    const auto pages = pagesOf(path_);
    EXPECT_TRUE(pages.back().endOfStream);
    EXPECT_EQ(pages.back().granule, 2880 * 15);
    EXPECT_EQ(test::decodeVoiceFile(path_).size(), 2880u * 15 - 312);
    // A level for each buffer kept.
    EXPECT_EQ(levelCount_.load(), 9);
    EXPECT_GT(lastLevel_.load(), 0);
}

TEST_F(VYAQRecorderTest, NineBuffersGiveFifteenFramesAndANineSampleEnd) {
    VYAQRecorder recorder;
    recorder.start(path_);
    advance(test::captureBuffersSeconds(10));
    recorder.stop();
    const auto pages = pagesOf(path_);
    // Two header pages, then a page per frame: 9 * 1601 = 14409 samples are 15 whole frames and 9
    // samples, which need a sixteenth. The end position is 3 * 14409 plus the 312 of pre-skip,
    // 43539, and lies inside that last packet, so it is not cut back.
    ASSERT_EQ(pages.size(), 2u + 16u);
    EXPECT_EQ(pages[pages.size() - 2].granule, 2880 * 15);
    EXPECT_TRUE(pages.back().endOfStream);
    EXPECT_EQ(pages.back().granule, 3 * 14409 + 312);
}

TEST_F(VYAQRecorderTest, CaptureEndingOnAFrameBoundaryHasNoEndOfStreamPage) {
    // After the dropped buffer: two full buffers and 1598 frames of the third, 4800 samples, five frames.
    VYAQRecorder recorder;
    recorder.start(path_);
    advance(test::captureBuffersSeconds(3) + 1598.0 / 16000.0);
    recorder.stop();
    const auto pages = pagesOf(path_);
    ASSERT_EQ(pages.size(), 2u + 5u);
    EXPECT_FALSE(pages.back().endOfStream);
    EXPECT_EQ(pages.back().granule, 2880 * 5);
}

TEST_F(VYAQRecorderTest, StopCountsWholeSecondsOfEveryBufferCaptured) {
    VYAQRecorder recorder;
    EXPECT_EQ(recorder.stop(), 0) << "not running";
    recorder.start(path_);
    // 50 * 1601 = 80050 samples, just over 5 s. Without the dropped first buffer it would be 78449
    // and the result 4.
    advance(test::captureBuffersSeconds(50));
    EXPECT_EQ(recorder.stop(), 5);
    recorder.start(path_);
    // 160 samples less leave 79890, below the 80000 that make 5 s.
    advance(test::captureBuffersSeconds(50) - 0.01);
    EXPECT_EQ(recorder.stop(), 4);
}

TEST_F(VYAQRecorderTest, ARecordingThatCannotBeWrittenLeavesNoFile) {
    {
        SCOPED_TRACE("the microphone refuses");
        av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Denied);
        VYAQRecorder recorder;
        recorder.start(path_);
        EXPECT_FALSE(recorder.isRunning());
        EXPECT_FALSE(std::filesystem::exists(path_)) << "no file with only its header pages";
        av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
    }
    {
        SCOPED_TRACE("the folder is missing, or the name is a folder's");
        VYAQRecorder recorder;
        recorder.start(home() / "missing" / "voice.opus");
        EXPECT_FALSE(recorder.isRunning());
        std::filesystem::create_directory(home() / "folder.opus");
        recorder.start(home() / "folder.opus");
        EXPECT_FALSE(recorder.isRunning());
        EXPECT_TRUE(std::filesystem::is_directory(home() / "folder.opus"));
    }
    {
        SCOPED_TRACE("the disk fills up");
        // The pages go beside the name until the end: that is where the disk refuses them.
        const auto full = home() / "full.opus";
        // Opening the part file follows the link, so start() succeeds and the writes fail later
        // with a full disk.
        std::filesystem::create_symlink("/dev/full", os::partFileFor(full));
        VYAQRecorder recorder;
        recorder.start(full);
        ASSERT_TRUE(recorder.isRunning());
        advance(0.5);
        recorder.stop();
        // symlink_status looks at the link itself. A plain exists() would follow it to /dev/full
        // and report a file for as long as the link is there.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(full))) << "a broken file is not kept";
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(os::partFileFor(full))));
    }
}

}  // namespace
}  // namespace lumesca
