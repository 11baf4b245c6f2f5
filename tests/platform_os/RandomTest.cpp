/*
 * Checks the shared random source in its three settings: the default one, a seeded generator and a
 * function supplied by the caller. randomBelow and randomBytes both draw on whichever source was
 * set last, so a switch affects each later call in the process. For that reason the fixture puts
 * the default source back after every test.
 */
#include "platform/os/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace os {
namespace {

class RandomTest : public ::testing::Test {
  protected:
    void TearDown() override { restoreRandomSource(); }

    static std::vector<std::uint32_t> draws(std::uint32_t bound, int count) {
        std::vector<std::uint32_t> values;
        for (int index = 0; index < count; ++index) {
            values.push_back(randomBelow(bound));
        }
        return values;
    }
};

TEST_F(RandomTest, TheSameSeedGivesTheSameNumbersAndBytes) {
    useSeededRandom(42);
    const auto numbers = draws(999999, 50);
    // The bytes are drawn after the 50 numbers, and the replay below keeps that order, so both
    // runs take the same path through the seeded sequence.
    const auto bytes = randomBytes(32);

    useSeededRandom(42);
    EXPECT_EQ(draws(999999, 50), numbers);
    EXPECT_EQ(randomBytes(32), bytes);

    useSeededRandom(43);
    EXPECT_NE(draws(999999, 50), numbers);
}

TEST_F(RandomTest, DrawsStayBelowTheBoundAndCoverIt) {
    for (const bool seeded : {false, true}) {
        if (seeded) {
            useSeededRandom(7);
        } else {
            restoreRandomSource();
        }
        for (const std::uint32_t bound : {1u, 2u, 6u, 999999u, 0xffffffffu}) {
            for (const auto value : draws(bound, 200)) {
                ASSERT_LT(value, bound) << "bound " << bound << (seeded ? " seeded" : "");
            }
        }
        const auto dice = draws(6, 600);
        // With 600 draws the chance that one of six faces is missing is negligible, so the
        // unseeded pass does not fail by bad luck.
        EXPECT_EQ(std::set<std::uint32_t>(dice.begin(), dice.end()).size(), 6u) << "every face shows up";
        EXPECT_EQ(randomBelow(0), 0u);
    }
}

TEST_F(RandomTest, ATestSourceDrivesNumbersAndBytesUntilRestored) {
    int calls = 0;
    // Any bound above 3 gives 3 here once folded: for 10 the source answers 13, and 13 modulo 10
    // is 3.
    setRandomSource([&calls](std::uint32_t bound) {
        ++calls;
        return bound + 3;  // out of range on purpose: folded back into range
    });
    EXPECT_EQ(randomBelow(10), 3u);
    EXPECT_EQ(randomBytes(3), std::string("\x03\x03\x03", 3));
    // One call for the number and one for each of the three bytes make four.
    EXPECT_EQ(calls, 4);

    restoreRandomSource();
    randomBelow(10);
    randomBytes(16);
    EXPECT_EQ(calls, 4);
}

TEST_F(RandomTest, ProductionBytesDifferFromCallToCall) {
    const auto first = randomBytes(32);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(randomBytes(32), first);
    EXPECT_TRUE(randomBytes(0).empty());
    // A long request is filled to its end, not left zero past what one read of the generator gives.
    const auto many = randomBytes(100000);
    ASSERT_EQ(many.size(), 100000u);
    // Random data holds about 1000 / 256, or 4, zero bytes in this tail; an unfilled tail would
    // hold 1000.
    EXPECT_LT(std::count(many.end() - 1000, many.end(), '\0'), 50);
}

}  // namespace
}  // namespace os
