#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/Money.h"

namespace lumesca {
namespace {

TEST(MoneyTest, ReadsYuanTextsAndNumbersAsExactFen) {
    struct Case {
        nlohmann::json value;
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
        EXPECT_EQ(Money::fenFromYuanValue(entry.value), entry.fen) << entry.value.dump();
    }
}

TEST(MoneyTest, WritesYuanWithoutTrailingZeros) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {1290, "12.9"}, {50, "0.5"},     {5, "0.05"},    {300, "3"},
        {0, "0"},       {1234, "12.34"}, {-150, "-1.5"}, {INT64_MIN, "-92233720368547758.08"},
    };
    for (const auto& [fen, text] : cases) {
        EXPECT_EQ(Money::yuanText(fen), text) << fen;
        if (fen >= 0) {
            EXPECT_EQ(Money::fenFromYuan(text), fen) << text;
        }
    }
}

}  // namespace
}  // namespace lumesca
