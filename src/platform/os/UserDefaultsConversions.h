#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// How the typed user-defaults getters read a stored value, as the phone does. Text, numbers, booleans,
// dictionaries and arrays stay distinct values in the store; only these getters convert between them.
namespace os::defaults {

// Text as it is; a number as its decimal text (12 -> "12", 12.7 -> "12.7"); a boolean as "1" or "0" (the
// phone keeps booleans as numbers); anything else gives nothing.
std::optional<std::string> textOf(const nlohmann::json& value);

// A number (reals cut toward zero, clamped to the 64-bit range); a boolean as 1 or 0; text read like the
// phone reads it: leading white space, an optional sign, then as many digits as there are ("12abc" -> 12,
// "abc" -> 0), clamped on overflow. Anything else gives 0.
std::int64_t integerOf(const nlohmann::json& value);

// A number; a boolean as 1 or 0; text read as a leading decimal number ("2.5kg" -> 2.5); anything else 0.
double doubleOf(const nlohmann::json& value);

// A boolean; a number that is not 0; text that, after white space, one sign and leading zeros, starts with
// Y, y, T, t or a digit 1 to 9 ("YES", "true", "1", "007"). Anything else is false.
bool boolOf(const nlohmann::json& value);

// A copy that the store takes: every null, at any depth, becomes the empty text, which the text getters
// of replies and defaults read as they read null. Values nested deeper than kMaxValueNesting are left as
// they are, for the store refuses them anyway.
nlohmann::json nullsAsEmptyText(const nlohmann::json& value);

}  // namespace os::defaults
