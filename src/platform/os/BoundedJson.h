#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace os {

// How deep a value that came from outside the process may nest: containers inside containers, the outermost
// counting as the first level. Far above any real reply, push, record or page argument (they nest a handful
// of levels), and low enough that code walking a value recursively (copies, comparisons, dumps, property-list
// conversion) stays well within the stack. Every reader of outside text and of stored property lists holds
// values to it.
inline constexpr int kMaxValueNesting = 128;

// Parses JSON text that came from outside the process (server replies, pushes, chat frames, page script
// arguments, stored text): any JSON value, a scalar at the top included. Nothing when the text is not JSON or
// nests deeper than kMaxValueNesting; the latter is logged, as it is a malformed or hostile sender rather
// than a slip. Never throws; safe from any thread.
std::optional<nlohmann::json> parseBoundedJson(std::string_view text);

}  // namespace os
