/*
 * Looks up one key in a JSON value and returns the entry as a copy or as text, with a non-map
 * treated like a missing key.
 */
#include "foundation/DecodeFromDict.h"

#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"

namespace lumesca {

std::optional<nlohmann::json> objectFrom_Forkey(const nlohmann::json& value, std::string_view key) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto found = value.find(key);
    if (found == value.end()) {
        return std::nullopt;
    }
    return *found;
}

std::string fromDict_Forkey(const nlohmann::json& value, std::string_view key) {
    const auto entry = objectFrom_Forkey(value, key);
    if (!entry) {
        return {};
    }
    std::string text = textForm(*entry);
    // The text is tested, not the JSON type.
    return text == "<null>" ? std::string() : text;
}

}  // namespace lumesca
