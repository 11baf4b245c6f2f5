/*
 * Checks the kit's small helpers: MD5 text, image fitting and scaling, screen preloading, the
 * empty state of its record types and the timer. The first groups are plain calls with fixed
 * inputs and results. The timer tests share one dispatch queue and the manual clock: a timer is
 * made for that queue, started and changed in a sync block on it, and moved on by advancing the
 * clock and then waiting for the queue. Fire counts are read after that wait, so a test takes no
 * real seconds.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "HalyardFixture.h"
#include "halyard/IMImageHelpers.h"
#include "halyard/MD5HexString.h"
#include "halyard/OstraRequest.h"
#include "halyard/PhotoInfo.h"
#include "halyard/TGRPCRequest.h"
#include "halyard/TGTimer.h"
#include "halyard/UIImagePreloading.h"
#include "platform/img/Bitmap.h"
#include "platform/os/Digest.h"

namespace {

using halyard::TGTimer;

class HalyardHelpersTest : public lumesca::test::HalyardFixture {
  protected:
    // Moves the clock and waits until the queue has run what fell due.
    void tick(double seconds) {
        // The clock moves first, so that settling the queue finds the timers that have now fallen
        // due. The other way round, they could still be waiting when the test reads its counter.
        clock().advance(seconds);
        lumesca::test::settleQueue(queue);
    }

    os::DispatchQueue queue{"halyard.test.timer"};
};

TEST_F(HalyardHelpersTest, MD5HexStringIsLowerCaseHexOfTheUtf8Bytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(halyard::MD5HexString(text), digest) << text;
    }
    const std::string chinese = "家校通";
    // For text outside ASCII the test pins the shape of the digest and its agreement with
    // os::md5Hex, not a fixed value.
    const std::string digest = halyard::MD5HexString(chinese);
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(digest, os::md5Hex(chinese)) << "the app's own MD5 helper digests through the same function";
}

TEST_F(HalyardHelpersTest, FitSizeToMaxKeepsTheAspectInsideTheBox) {
    struct Case {
        double width, height, maxWidth, maxHeight;
        ui::Size fitted;
    };
    // The smaller of the two ratios wins and is capped at 1: 1600 x 1200 in 800 x 800 scales by
    // 0.5 to 800 x 600, while 300 x 200 stays as it is. Sides come out whole and at least 1: 333 x
    // 1000 scales by 0.1, and 33.3 becomes 33.
    const std::vector<Case> cases = {
        {1600, 1200, 800, 800, {800, 600}},
        {1200, 1600, 800, 800, {600, 800}},
        {300, 200, 800, 800, {300, 200}},
        {0.5, 0.5, 100, 100, {1, 1}},
        {1000, 10, 100, 100, {100, 1}},
        {333, 1000, 100, 100, {33, 100}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(halyard::IMFitSizeToMax(c.width, c.height, c.maxWidth, c.maxHeight), c.fitted)
            << c.width << " x " << c.height;
    }
}

TEST_F(HalyardHelpersTest, ScaleImageToSizeDrawsAnOpaqueBitmapOfExactlyThatSize) {
    img::Bitmap source(4, 2);
    // Alpha 128 of 255 covers about half, so over black 200 becomes 100, 100 becomes 50 and 50
    // becomes 25, with the result's alpha at 255.
    source.fill({200, 100, 50, 128});
    const auto scaled = halyard::IMScaleImageToSize(
        ui::Image::withBitmap(std::make_shared<const img::Bitmap>(source), 2.0), 2, 1);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->bitmap()->width(), 2);
    EXPECT_EQ(scaled->bitmap()->height(), 1);
    EXPECT_EQ(scaled->scale(), 1.0);
    EXPECT_TRUE(scaled->bitmap()->isOpaque());
    EXPECT_EQ(scaled->bitmap()->at(0, 0), (img::Pixel{100, 50, 25, 255})) << "half-covered colour over black";
    EXPECT_EQ(halyard::IMScaleImageToSize(nullptr, 2, 2), nullptr);
    EXPECT_EQ(halyard::IMScaleImageToSize(ui::Image::named("chat_bubble"), 2, 2), nullptr);
}

TEST_F(HalyardHelpersTest, PreloadingRedrawsAtTheScreenScaleAndHalvesPixelSizedImages) {
    // Both bitmaps have the same pixels. At scale 1 the image measures 200 x 100 points and
    // screenSize halves it; at scale 2 it already measures 100 x 50 and is left alone.
    const auto pixels = ui::Image::withBitmap(std::make_shared<const img::Bitmap>(200, 100), 1.0);
    const auto points = ui::Image::withBitmap(std::make_shared<const img::Bitmap>(200, 100), 2.0);
    EXPECT_EQ(halyard::UIImagePreloading::screenSize(*pixels), (ui::Size{100, 50}));
    EXPECT_EQ(halyard::UIImagePreloading::screenSize(*points), (ui::Size{100, 50})) << "already in points";
    // The redraw keeps the size in points and doubles the pixels: 400 pixels at scale 2 are still
    // 200 points.
    const auto preloaded = halyard::UIImagePreloading::preloadedImage(pixels);
    ASSERT_NE(preloaded, nullptr);
    EXPECT_EQ(preloaded->scale(), 2.0);
    EXPECT_EQ(preloaded->bitmap()->width(), 400);
    EXPECT_EQ(preloaded->size(), (ui::Size{200, 100}));
    halyard::UIImagePreloading::tgPreload(pixels);
}

TEST_F(HalyardHelpersTest, RecordsStartEmpty) {
    const halyard::OstraRequest request;
    EXPECT_EQ(request.seqid, 0);
    EXPECT_TRUE(request.topic.empty());
    EXPECT_TRUE(request.data.empty());
    EXPECT_TRUE(request.uploadList.empty());
    const halyard::PhotoInfo photo;
    EXPECT_EQ(photo.size, 0);
    EXPECT_EQ(photo.width, 0.0f);
    const halyard::TGRPCRequest pending;
    EXPECT_TRUE(pending.respondsToMessageId(0)) << "runningMessageId is 0";
    EXPECT_FALSE(pending.respondsToMessageId(5));
}

TEST_F(HalyardHelpersTest, OneShotTimerFiresOnceThenReportsNoDeadline) {
    int fired = 0;
    auto timer = TGTimer::make(2.0, false, [&] { ++fired; }, queue);
    // Before start the deadline is a fixed marker date, so the remaining time is that marker less
    // the current time.
    EXPECT_EQ(timer->remainingTime(), TGTimer::kNeverStartedDate - clock().now());
    queue.sync([&] { timer->start(); });
    tick(1);
    EXPECT_EQ(fired, 0);
    queue.sync([&] { EXPECT_EQ(timer->remainingTime(), 1.0); });
    tick(1);
    // The tick before this one reached the two-second deadline; five more seconds show that a
    // one-shot timer does not fire again.
    tick(5);
    EXPECT_EQ(fired, 1);
    queue.sync([&] {
        EXPECT_FALSE(timer->isScheduled());
        EXPECT_EQ(timer->remainingTime(), std::numeric_limits<double>::max());
    });
}

TEST_F(HalyardHelpersTest, ResetTimeoutMovesARepeatingTimerToTheNewInterval) {
    int fired = 0;
    auto timer = TGTimer::make(1.0, true, [&] { ++fired; }, queue);
    queue.sync([&] { timer->start(); });
    tick(1);
    tick(1);
    EXPECT_EQ(fired, 2);
    // The reset comes at second 2, so the next firing is due at second 7. Four ticks reach second
    // 6 without one, the fifth fires, and the tick of five after it shows that the new interval
    // repeats.
    queue.sync([&] { timer->resetTimeout(5.0); });
    for (int i = 0; i < 4; ++i) {
        tick(1);
    }
    EXPECT_EQ(fired, 2);
    tick(1);
    EXPECT_EQ(fired, 3);
    tick(5);
    EXPECT_EQ(fired, 4);
    queue.sync([&] { timer->invalidate(); });
    tick(10);
    EXPECT_EQ(fired, 4);

    // A timer without a callback must survive being fired by hand and still end up unscheduled.
    auto silent = TGTimer::make(1.0, true, nullptr, queue);
    queue.sync([&] {
        silent->start();
        silent->fireAndInvalidate();
        EXPECT_FALSE(silent->isScheduled());
    });
}

}  // namespace
