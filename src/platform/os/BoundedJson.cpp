#include "platform/os/BoundedJson.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

namespace os {

namespace {

// Whether the text opens more containers inside each other than the limit allows, read as JSON's lexer
// reads it: brackets inside a text are not nesting. One pass over the bytes, ahead of the parse: the
// parser's own per-value callback, which could tell the same, made a reply's parse a third slower.
bool nestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : text) {
        if (inText) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inText = true;
                break;
            case '[':
            case '{':
                if (++depth > kMaxValueNesting) {
                    return true;
                }
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

std::optional<nlohmann::json> parseBoundedJson(std::string_view text) {
    // The parser itself keeps its own stack on the heap; what must not happen is a value deeper than the
    // limit reaching code that recurses.
    if (nestsTooDeep(text)) {
        spdlog::warn("refused {} bytes of JSON nested deeper than {} levels", text.size(), kMaxValueNesting);
        return std::nullopt;
    }
    auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace os
