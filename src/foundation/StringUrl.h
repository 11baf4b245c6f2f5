#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca::StringUrl {

// `base`, "?", then the object's pairs as key "=" value joined by "&", in the object's key order. Keys and
// values go in as they are, unescaped: callers pass values that are already safe in a query. Values that
// are not text are written as the app writes any value ("12.7", "1" for true, "<null>" for null). An
// empty object gives `base` followed by "?".
std::string appendParam(std::string_view base, const nlohmann::json& params);

// Escapes what may not stand in an address (spaces, quotes, angle brackets, "|", bytes outside ASCII, ...)
// as "%XX", keeping the reserved characters and "%", so the address's separators and query stay.
std::string escapedUrl(std::string_view text);

}  // namespace lumesca::StringUrl
