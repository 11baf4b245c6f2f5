#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca::CircleReplyFields {

// The "%@" text form of an item's value (the empty text for null), or `missing` when the item lacks the
// key. The topic circles' lists pass the empty text; the rows of the user's own posts show what the phone
// prints for a missing value, "(null)".
std::string textForm(const nlohmann::json& item, std::string_view key, std::string_view missing);

// A text field as the rows show it: the empty text for a missing key, a JSON null or a value that is not
// text.
std::string text(const nlohmann::json& item, std::string_view key);

// Whether the item holds text with characters under the key.
bool hasText(const nlohmann::json& item, std::string_view key);

}  // namespace lumesca::CircleReplyFields
