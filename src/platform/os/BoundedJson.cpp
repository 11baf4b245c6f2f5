#include "platform/os/BoundedJson.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

namespace os {

std::optional<nlohmann::json> parseBoundedJson(std::string_view text) {
    using Event = nlohmann::json::parse_event_t;
    // The parser itself keeps its own stack on the heap; what must not happen is a value deeper than the
    // limit reaching code that recurses. Once one container is too deep nothing more is kept, so the rest of
    // the text costs no memory.
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t refuseDeepNesting = [&tooDeep](int enclosing, Event event,
                                                                           nlohmann::json&) {
        if (!tooDeep && (event == Event::object_start || event == Event::array_start) &&
            enclosing >= kMaxValueNesting) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    auto value = nlohmann::json::parse(text, refuseDeepNesting, /*allow_exceptions=*/false);
    if (tooDeep) {
        spdlog::warn("refused {} bytes of JSON nested deeper than {} levels", text.size(), kMaxValueNesting);
        return std::nullopt;
    }
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace os
