#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Amounts of money as whole fen, read from and written as the yuan texts the servers use. Reading is
// exact decimal arithmetic, never floating point: "12.9" is 1290 fen, "0.50" is 50.
namespace Money {

// The fen of a non-negative decimal yuan text: digits, optionally a point and more digits ("12", "12.9",
// "0.50", "3."). Digits beyond the second decimal place must be zeros ("1.500" is 150; "1.005" is no whole
// fen). Nothing for anything else: the empty text, signs, spaces, letters, more than one point, amounts
// beyond the 64-bit range.
std::optional<std::int64_t> fenFromYuan(std::string_view text);

// The same for a reply value: a text as above, or a number through its plain decimal text (12.9 is 1290,
// 3 is 300). Nothing for null, lists, maps, booleans and negative numbers.
std::optional<std::int64_t> fenFromYuanValue(const nlohmann::json& value);

// The fen of the number a yuan text starts with, read as the phone reads a number out of text: spaces
// around it skipped, an optional sign, digits with an optional point and more digits, an optional
// exponent ("1.5e2"); whatever follows is ignored ("12元" is 1200, " 12 " 1200). Rounded to the nearest fen,
// a half fen away from zero ("0.125" is 13, "0.005" 1, "-0.005" -1), exactly, on the decimal digits. An
// amount beyond the 64-bit range gives the nearest limit: an absurd price stays absurd rather than small.
// Nothing when the text does not start with a number ("", "abc", ".", "-").
std::optional<std::int64_t> fenFromLeadingYuan(std::string_view text);

// The same for a reply value: a text as above, or a number through its shortest decimal text (12.345 is
// 1235, 1e30 the largest amount). Nothing for null, lists, maps and booleans.
std::optional<std::int64_t> fenFromLeadingYuanValue(const nlohmann::json& value);

// The sum of two amounts, held at the 64-bit limits instead of wrapping.
std::int64_t saturatedSum(std::int64_t first, std::int64_t second);

// Yuan text of an amount without trailing zeros: 1290 gives "12.9", 50 "0.5", 300 "3", 0 "0", -150 "-1.5".
std::string yuanText(std::int64_t fen);

}  // namespace Money
}  // namespace lumesca
