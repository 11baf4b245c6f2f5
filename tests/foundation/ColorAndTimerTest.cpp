/*
 * Checks how colour texts and numbers become colours, and how a repeating timer behaves when it is
 * paused, resumed or already invalidated. The colour tests are plain calls compared with expected
 * components. The timer tests run on a manual clock: advance moves time forward and runPending
 * handles what is already due, so no test has to sleep.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ColorExpanded.h"
#include "foundation/TimerAddition.h"
#include "platform/os/Timer.h"
#include "support/ManualClockFixture.h"

namespace lumesca {
namespace {

TEST(ColorExpandedTest, HexColourTextsGiveOpaqueColoursClearOrNothing) {
    const ui::Color orange(1.0, 0x88 / 255.0, 0.0);
    struct Case {
        const char* text;
        std::optional<ui::Color> colour;
    };
    // White space around the text and the prefixes are dropped before the length is judged. Fewer
    // or more than six characters give the clear colour, while six that do not start with a hex
    // digit give nothing. Reading stops at the first bad digit, so 12345G yields the number
    // 0x12345, which splits into 01, 23 and 45.
    const std::vector<Case> cases = {
        {"#FF8800", orange},
        {"FF8800", orange},
        {"0xff8800", orange},
        {"0X#ff8800", orange},
        {"  #FF8800\n", orange},
        {"\t0xFF8800 ", orange},
        {"#FFF", ui::Color::clear()},
        {"", ui::Color::clear()},
        {"0xFFF", ui::Color::clear()},     // five characters
        {"#FF88001", ui::Color::clear()},  // seven left after the prefix
        {"FF880012", ui::Color::clear()},  // alpha is not read
        {"#ÄÄÄÄÄ", ui::Color::clear()},    // characters, not bytes, are counted
        {"GGGGGG", std::nullopt},
        {"#GG8800", std::nullopt},
        {"12345G", ui::Color(0x01 / 255.0, 0x23 / 255.0, 0x45 / 255.0)},
        {"#35c3a9", ui::Color(0x35 / 255.0, 0xC3 / 255.0, 0xA9 / 255.0)},
    };
    for (const auto& each : cases) {
        const auto colour = ColorExpanded::colorWithHexString(each.text);
        // Asserted rather than expected, because the expected colour is dereferenced below.
        ASSERT_EQ(colour.has_value(), each.colour.has_value()) << each.text;
        if (colour) {
            EXPECT_EQ(*colour, *each.colour) << each.text << " gave " << colour->hexText();
        }
    }
}

TEST(ColorExpandedTest, NumbersUseTheirLowTwentyFourBits) {
    // The top byte 0xAB is dropped and does not become alpha, leaving 12, 34 and 56 with full
    // opacity.
    const ui::Color colour = ColorExpanded::colorWithRGBHex(0xAB123456);
    EXPECT_EQ(colour.red8(), 0x12);
    EXPECT_EQ(colour.green8(), 0x34);
    EXPECT_EQ(colour.blue8(), 0x56);
    EXPECT_EQ(colour.alphaComponent(), 1.0);
}

using TimerAdditionTest = test::ManualClockFixture;

TEST_F(TimerAdditionTest, APausedTimerWaitsUntilResumed) {
    int fired = 0;
    const auto timer = os::Timer::scheduled(10, true, [&fired](os::Timer&) { ++fired; });

    TimerAddition::pause(*timer);
    EXPECT_EQ(timer->fireDate(), os::Timer::kDistantFuture);
    advance(100);
    EXPECT_EQ(fired, 0);

    // The new interval counts from the moment of resuming, not from the original schedule: 1.9
    // seconds is too early and the next 0.1 completes the 2.
    TimerAddition::resumeWithTimeInterval(*timer, 2);
    advance(1.9);
    EXPECT_EQ(fired, 0);
    advance(0.1);
    EXPECT_EQ(fired, 1);

    TimerAddition::pause(*timer);
    advance(50);
    // A plain resume makes the timer due at once, so it fires without the clock moving any
    // further.
    TimerAddition::resume(*timer);
    runPending();
    EXPECT_EQ(fired, 2);
    timer->invalidate();
}

TEST_F(TimerAdditionTest, AnInvalidatedTimerIsLeftAlone) {
    int fired = 0;
    const auto timer = os::Timer::scheduled(10, true, [&fired](os::Timer&) { ++fired; });
    timer->invalidate();
    // The fire date is taken after invalidating, so the comparison below shows that none of the
    // three calls moved it.
    const os::Seconds before = timer->fireDate();
    TimerAddition::resume(*timer);
    TimerAddition::resumeWithTimeInterval(*timer, 1);
    TimerAddition::pause(*timer);
    EXPECT_EQ(timer->fireDate(), before);
    advance(20);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timer->isValid());
}

}  // namespace
}  // namespace lumesca
