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

// Yuan text of an amount without trailing zeros: 1290 gives "12.9", 50 "0.5", 300 "3", 0 "0", -150 "-1.5".
std::string yuanText(std::int64_t fen);

}  // namespace Money
}  // namespace lumesca
