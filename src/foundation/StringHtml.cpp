#include "foundation/StringHtml.h"

#include <algorithm>

namespace lumesca::StringHtml {
namespace {

// One pass over the text; at each position the first entry found there is replaced. No entry is a prefix
// of another, so the order of the entries does not change the result, and what was put in is never
// looked at again: escaping never escapes its own ampersands, unescaping never decodes twice.
std::string replaceInOnePass(std::string_view text, const ReplacementTable& table) {
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::string_view rest = text.substr(position);
        const auto entry = std::find_if(table.begin(), table.end(),
                                        [&](const auto& pair) { return rest.starts_with(pair.first); });
        if (entry == table.end()) {
            result.push_back(text[position]);
            ++position;
        } else {
            result += entry->second;
            position += entry->first.size();
        }
    }
    return result;
}

}  // namespace

const ReplacementTable& htmlEscapes() {
    static const ReplacementTable table = {{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}};
    return table;
}

const ReplacementTable& htmlUnescapes() {
    static const ReplacementTable table = {
        {"<br>", "\n"}, {"<p>", "\n"},   {"</li>", "\n"},  {"</div>", "\n"},  {"</p>", ""},
        {"<ol>", ""},   {"</ol>", ""},   {"<li>", ""},     {"<em>", ""},      {"</em>", ""},
        {"<div>", ""},  {"<b>", ""},     {"</b>", ""},     {"<i>", ""},       {"</i>", ""},
        {"<span>", ""}, {"</span>", ""}, {"<strong>", ""}, {"</strong>", ""}, {"&amp;", "&"},
        {"&lt;", "<"},  {"&gt;", ">"},
    };
    return table;
}

std::string htmlEscapedString(std::string_view text) {
    return replaceInOnePass(text, htmlEscapes());
}

std::string htmlUnescapedString(std::string_view text) {
    return replaceInOnePass(text, htmlUnescapes());
}

}  // namespace lumesca::StringHtml
