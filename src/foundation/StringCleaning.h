#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Cleaning of texts shown to the user: blanks at the ends, HTML markup, web emoji codes.
namespace lumesca::StringCleaning {

// The text without white space and line breaks at both ends.
std::string stringByTrimmingBlank(std::string_view text);

// The text without HTML tags (any letter case, attributes included) and with named character references
// decoded (see HtmlEntities::decodeNamedReferences). Numeric references stay.
std::string removeHtmlFormat(std::string_view text);

// removeHtmlFormat of a reply value that should be text: the empty text for null (and for any value that
// is not text).
std::string filerWithHtml(const nlohmann::json& value);

// Every bracketed web emoji code ("[name]") that `webEmojiTable` has a text for replaced, everywhere it
// occurs, by that text; unknown codes stay. The table is the emoji input manager's web emoji table: an
// object of code to text, or null when no table was loaded.
std::string webEmotionStringConvert(std::string_view text, const nlohmann::json& webEmojiTable);

}  // namespace lumesca::StringCleaning
