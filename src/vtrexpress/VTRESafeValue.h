#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vtre {

// Typed reads out of a decoded dictionary that never fail on a wrong type: a value is converted only when
// it answers the conversion, otherwise the default comes back. `dictionary` may be any value; anything but
// an object holds no keys.

// A text unchanged, a number as its decimal text (true and false as "1" and "0"); the empty text for a
// missing key, null, an array or a dictionary.
std::string vtre_stringValueForKey(const nlohmann::json& dictionary, std::string_view key);

// A number cut to an integer, a text by its leading number (optional white space, sign and digits, so
// "-1" gives -1 and "abc" gives 0), true as 1; 0 for anything else. Values beyond the 32-bit range stop at
// its ends.
std::int32_t vtre_intValueForKey(const nlohmann::json& dictionary, std::string_view key);

}  // namespace vtre
