/*
 * Checks two building blocks of voice recording without any audio device: the ring buffer that
 * holds PCM bytes and the meter that turns sample peaks into a level. The ring tests follow byte
 * counts and contents through writes, reads and overflow. The meter tests feed buffers in pairs,
 * because the level moves only on every second one.
 */
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "halyard/AudioLevel.h"
#include "halyard/PcmRingBuffer.h"

namespace lumesca {
namespace {

using halyard::AudioLevel;
using halyard::PcmRingBuffer;

TEST(PcmRingBufferTest, CapacityIsTheNextPowerOfTwoAboveTheSmallestRequest) {
    struct Case {
        std::int32_t requested;
        int result;
        std::int32_t capacity;
    };
    // 1024 is the smallest size accepted, and a power of two is kept as it is. 9606 lies above
    // 8192 and so becomes 16384. Refused sizes leave the pointer null, which the check below reads
    // as capacity 0.
    const Case cases[] = {{1023, -1, 0}, {1024, 0, 1024}, {1025, 0, 2048}, {9606, 0, 16384}, {-5, -1, 0}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.requested);
        std::unique_ptr<PcmRingBuffer> ring;
        EXPECT_EQ(PcmRingBuffer::create(&ring, testCase.requested), testCase.result);
        EXPECT_EQ(ring ? ring->capacity() : 0, testCase.capacity);
    }
    // A null output pointer is refused even with a valid size.
    EXPECT_EQ(PcmRingBuffer::create(nullptr, 4096), -1);
}

TEST(PcmRingBufferTest, BytesComeOutInOrderAcrossTheWrapAndOverflowIsDropped) {
    std::unique_ptr<PcmRingBuffer> ring;
    ASSERT_EQ(PcmRingBuffer::create(&ring, 1024), 0);
    std::vector<std::uint8_t> input(3202);
    // The values count up and start again after 255, so lost or reordered bytes show in the
    // comparisons.
    std::iota(input.begin(), input.end(), std::uint8_t{0});

    // 1000 in, 700 out, then 900 in: the second write wraps past the end.
    ASSERT_EQ(ring->write(std::span(input).first(1000)), 1000);
    std::vector<std::uint8_t> out(700);
    ASSERT_EQ(ring->read(out), 700);
    EXPECT_EQ(out, std::vector<std::uint8_t>(input.begin(), input.begin() + 700));
    // 1000 - 700 = 300 bytes are still held, which leaves 1024 - 300 = 724 free.
    ASSERT_EQ(ring->write(std::span(input).subspan(1000, 900)), 724) << "only what fits is kept";
    EXPECT_EQ(ring->readable(), 1024);
    EXPECT_EQ(ring->writable(), 0);
    std::vector<std::uint8_t> rest(2000);
    ASSERT_EQ(ring->read(rest), 1024);
    // The 300 bytes left from the first write come first, then the 724 kept from the second.
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 1024, input.begin() + 700));
    EXPECT_EQ(ring->read(rest), 0);

    // A capture buffer into a ring with 2000 free bytes stores 2000.
    std::unique_ptr<PcmRingBuffer> capture;
    ASSERT_EQ(PcmRingBuffer::create(&capture, 2048), 0);
    ASSERT_EQ(capture->write(std::span(input).first(48)), 48);
    // The input is 3202 bytes, or 1601 samples of two bytes, and 2048 - 48 = 2000 are free.
    EXPECT_EQ(capture->write(input), 2000);
}

std::vector<std::int16_t> bufferWithPeak(std::int16_t peak) {
    // The quiet background of 3 means that a buffer with peak 0 is still not pure silence.
    std::vector<std::int16_t> samples(1601, 3);
    samples[800] = peak;
    return samples;
}

TEST(AudioLevelTest, LevelMovesOnEverySecondBufferFromThePeakOfBoth) {
    struct Case {
        std::int16_t first;
        std::int16_t second;
        int level;
    };
    // The louder buffer of the pair decides. A peak of 250 still reads as 0 and 251 as 1. -32768
    // counts by its magnitude, which 16 bits cannot hold, and reaches 9 like 32767.
    const Case cases[] = {
        {0, 800, 1}, {250, 250, 0}, {251, 0, 1}, {32767, 0, 9}, {-32768, 0, 9}, {5999, 100, 4}, {14999, 15000, 7},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.first);
        AudioLevel meter;
        meter.computeLevel(bufferWithPeak(testCase.first));
        EXPECT_EQ(meter.level(), 0) << "the first buffer after a clear never moves the level";
        meter.computeLevel(bufferWithPeak(testCase.second));
        EXPECT_EQ(meter.level(), testCase.level);
    }
}

TEST(AudioLevelTest, AQuarterOfTheEarlierMaximumCarriesOverAndClearForgetsIt) {
    AudioLevel meter;
    meter.computeLevel(bufferWithPeak(20000));
    meter.computeLevel(bufferWithPeak(0));
    EXPECT_EQ(meter.level(), 8);
    meter.computeLevel(bufferWithPeak(0));
    meter.computeLevel(bufferWithPeak(0));
    EXPECT_EQ(meter.level(), 4) << "20000 / 4 = 5000";
    // Without the clear, a further quarter, 5000 / 4 = 1250, would still lie above the 250 that
    // reads as 0.
    meter.clear();
    meter.computeLevel(bufferWithPeak(0));
    meter.computeLevel(bufferWithPeak(0));
    EXPECT_EQ(meter.level(), 0);
    // No samples at all give -1, which sets them apart from silence.
    EXPECT_EQ(AudioLevel::peak({}), -1);
}

}  // namespace
}  // namespace lumesca
