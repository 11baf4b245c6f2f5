#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The small escape and unescape tables for putting text into HTML and taking simple HTML back to text.
namespace lumesca::StringHtml {

using ReplacementTable = std::vector<std::pair<std::string, std::string>>;

// "&" to "&amp;", "<" to "&lt;", ">" to "&gt;". Built on first use, kept for the life of the process.
const ReplacementTable& htmlEscapes();
// Line-breaking tags to a line break, inline and list tags to nothing, "&amp;", "&lt;", "&gt;" to their
// characters. Built on first use, kept for the life of the process.
const ReplacementTable& htmlUnescapes();

// The text with every pair of the escape table applied.
std::string htmlEscapedString(std::string_view text);
// The text with every pair of the unescape table applied. Each piece of the text is replaced at most
// once, so "&amp;lt;" becomes "&lt;", not "<".
std::string htmlUnescapedString(std::string_view text);

}  // namespace lumesca::StringHtml
