/*
 * Checks the conversion between yuan, as text or JSON numbers, and whole fen held in 64 bits. The
 * strict reader refuses what is not an exact, unsigned amount, while the lenient one takes the
 * number a text starts with, rounds it and stays at the limits. Sums stop at the same 64-bit
 * range, and the written text reads back through the strict reader.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/Money.h"

namespace lumesca {
namespace {

// The whole text has to be digits with at most one point, without sign, space or unit. Going past
// 64 bits gives no value here, where the lenient reader would stop at the largest.
TEST(MoneyTest, ReadsYuanTextsAndNumbersAsExactFen) {
    struct Case {
        nlohmann::json value;
        // No value means refused, which differs from 0 fen: "0" is an amount and "" is not.
        std::optional<std::int64_t> fen;
    };
    const Case cases[] = {
        {"12.9", 1290},
        {"0.50", 50},
        {"0", 0},
        {"0.00", 0},
        {"12", 1200},
        {"3.", 300},
        {".5", 50},
        {"1.500", 150},  // zeros past the fen are no loss
        {"0.29", 29},    // a double would give 28.999...
        {"92233720368547758.07", 9223372036854775807},
        {"92233720368547758.08", std::nullopt},
        {"1.005", std::nullopt},  // no whole number of fen
        {"", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {" 12", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {12.9, 1290},
        {0.29, 29},
        {3, 300},
        {0, 0},
        {-2, std::nullopt},
        {-0.5, std::nullopt},
        {nullptr, std::nullopt},
        {true, std::nullopt},
        {nlohmann::json::array({1}), std::nullopt},
    };
    for (const auto& entry : cases) {
        // The dumped JSON names the failing case and keeps the text "12" apart from the number 12.
        EXPECT_EQ(Money::fenFromYuanValue(entry.value), entry.fen) << entry.value.dump();
    }
}

// Leading white space is skipped and reading stops where the number ends, so an e without digits
// after it counts as trailing text: "12em" is 12 yuan, but "1.5e2" is 150 yuan, or 15000 fen. JSON
// numbers round by their decimal digits too, so 1.005 gives 101.
TEST(MoneyTest, ReadsTheYuanATextStartsWithRoundedToTheFen) {
    // The lower limit is the negative of this, one above INT64_MIN, so results reach equally far
    // both ways.
    constexpr std::int64_t kLargest = INT64_MAX;
    struct Case {
        nlohmann::json value;
        std::optional<std::int64_t> fen;
    };
    const Case cases[] = {
        {"12.9", 1290},
        {"12", 1200},
        {" 12", 1200},
        {"12 ", 1200},
        {"\t12.5\n", 1250},
        {"12元", 1200},
        {"12.5元/年", 1250},
        {"12.34.5", 1234},
        {"+3", 300},
        {".5", 50},
        {"3.", 300},
        {"007.10", 710},
        // Half a fen and more goes up, on the decimal digits as written.
        {"12.345", 1235},
        {"12.344", 1234},
        {"0.125", 13},
        {"0.005", 1},
        {"0.0049999", 0},
        {"1.005", 101},  // a double holds 1.00499999...
        {"2.675", 268},  // and 2.67499999...
        {"0.999", 100},
        {"-0.005", -1},  // half away from zero
        {"-12.345", -1235},
        {"-12", -1200},
        {"1.5e2", 15000},
        {"1E-2", 1},
        {"5e-3", 1},
        {"4e-3", 0},
        {"12e", 1200},
        {"12e+", 1200},
        {"12em", 1200},
        {"0e999999999999999999999", 0},
        {"1e-999999999999999999999", 0},
        {"92233720368547758.07", kLargest},
        {"92233720368547758.075", kLargest},  // rounding up past the largest stays there
        {"92233720368547758.08", kLargest},
        {"99999999999999999999999999", kLargest},
        {"1e999999999999999999999", kLargest},
        {"-99999999999999999999999999", -kLargest},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"元12", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"- 5", std::nullopt},
        {"e5", std::nullopt},
        {"１２", std::nullopt},  // full-width digits are no number
        {12.345, 1235},
        {0.125, 13},
        {1.005, 101},
        {12, 1200},
        {-2, -200},
        {1e30, kLargest},
        {0.001, 0},
        {nullptr, std::nullopt},
        {true, std::nullopt},
        {nlohmann::json::array({1}), std::nullopt},
        {nlohmann::json::object(), std::nullopt},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(Money::fenFromLeadingYuanValue(entry.value), entry.fen) << entry.value.dump();
    }
}

// Overflow of signed integers is undefined in C++, so the sum has to be held at the limit without
// first adding past it. Near a limit an ordinary sum still works: INT64_MAX and -1 give INT64_MAX
// - 1.
TEST(MoneyTest, SumsStayAtTheLimitsInsteadOfWrapping) {
    const std::tuple<std::int64_t, std::int64_t, std::int64_t> cases[] = {
        {1290, 50, 1340},
        {INT64_MAX, 1, INT64_MAX},
        {INT64_MAX, INT64_MAX, INT64_MAX},
        {INT64_MAX, -1, INT64_MAX - 1},
        {INT64_MIN, -1, INT64_MIN},
        {-5, 3, -2},
    };
    for (const auto& [first, second, sum] : cases) {
        EXPECT_EQ(Money::saturatedSum(first, second), sum) << first << " + " << second;
    }
}

// Five fen need a filling zero, "0.05", while 50 lose one, "0.5". INT64_MIN is included because
// its positive counterpart does not fit into 64 bits.
TEST(MoneyTest, WritesYuanWithoutTrailingZeros) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {1290, "12.9"}, {50, "0.5"},     {5, "0.05"},    {300, "3"},
        {0, "0"},       {1234, "12.34"}, {-150, "-1.5"}, {INT64_MIN, "-92233720368547758.08"},
    };
    for (const auto& [fen, text] : cases) {
        EXPECT_EQ(Money::yuanText(fen), text) << fen;
        // Only amounts from zero up make the round trip, since the strict reader takes no sign.
        if (fen >= 0) {
            EXPECT_EQ(Money::fenFromYuan(text), fen) << text;
        }
    }
}

}  // namespace
}  // namespace lumesca
