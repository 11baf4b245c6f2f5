#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Null-safe getters over a dictionary decoded from a reply.
namespace lumesca {

// Nothing when the dictionary itself is the JSON null (or not a map) or the key is missing; the empty text
// for a JSON null entry; a number as a signed 64-bit integer ("%lld": 12.7 gives "12"); a text as it is;
// a list or a map as its text form.
std::optional<std::string> stringWithFilted(const nlohmann::json& dictionary, std::string_view key);

// The empty text for a missing key or a JSON null; otherwise the value's "%@" text form.
std::string stringForKey(const nlohmann::json& dictionary, std::string_view key);

// The leading integer of stringForKey: optional blanks and sign, then decimal digits; 0 when there is
// none; clamped to the 64-bit range.
std::int64_t integerForKey(const nlohmann::json& dictionary, std::string_view key);

}  // namespace lumesca
