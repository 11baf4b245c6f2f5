#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The getters every data-object decoder reads reply maps through. "Nothing" (an empty optional) is the
// absent value and differs from the empty text and from zero. A value that is not a map reads as a map
// without keys.
namespace lumesca {

// A text as it is ("<null>" included); a number as its decimal text (12 gives "12", 12.7 gives "12.7");
// anything else, the JSON null or a missing key give nothing.
std::optional<std::string> dtoStringForKey(const nlohmann::json& dictionary, std::string_view key);

// A number as it is; a text as the value of its leading decimal part (leading blanks skipped; "12abc"
// gives 12, "abc" and "" give 0); anything else, the JSON null or a missing key give nothing.
std::optional<nlohmann::json> dtoNumberForKey(const nlohmann::json& dictionary, std::string_view key);

// A list as it is; anything else, the JSON null or a missing key give nothing.
std::optional<nlohmann::json> dtoArrayForKey(const nlohmann::json& dictionary, std::string_view key);

}  // namespace lumesca
