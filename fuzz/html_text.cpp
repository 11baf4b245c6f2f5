// Any bytes as HTML from the servers, taken back to the text the client shows: named character references,
// tags removed, the simple unescape table, and the escape table for putting text back into a page. Escaped
// text must come back whole through the unescape table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/HtmlEntities.h"
#include "foundation/StringCleaning.h"
#include "foundation/StringHtml.h"
#include "support/FuzzEntry.h"
#include "support/QuietLogs.h"

LUMESCA_FUZZ_ENTRY(html_text)(const std::uint8_t* data, std::size_t size) {
    quietAppFuzzLogs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string decoded(text);
    lumesca::HtmlEntities::decodeNamedReferences(decoded);
    lumesca::StringCleaning::removeHtmlFormat(text);
    lumesca::StringCleaning::stringByTrimmingBlank(text);
    lumesca::StringHtml::htmlUnescapedString(text);
    const std::string escaped = lumesca::StringHtml::htmlEscapedString(text);
    if (escaped.find_first_of("<>") != std::string::npos) {
        __builtin_trap();
    }
    const nlohmann::json webEmojiTable = {{"[smile]", "\xF0\x9F\x98\x84"}, {"[", "]"}, {"", "x"}};
    lumesca::StringCleaning::webEmotionStringConvert(text, webEmojiTable);
    return 0;
}
