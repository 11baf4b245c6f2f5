#include "foundation/DataGetters.h"

#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"
#include "platform/os/UserDefaultsConversions.h"

namespace lumesca {
namespace {

const nlohmann::json* dtoEntry(const nlohmann::json& dictionary, std::string_view key) {
    if (!dictionary.is_object()) {
        return nullptr;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::string> dtoStringForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    if (!entry) {
        return std::nullopt;
    }
    if (entry->is_string()) {
        return entry->get<std::string>();
    }
    if (entry->is_number() || entry->is_boolean()) {
        return numberText(*entry);
    }
    return std::nullopt;
}

std::optional<nlohmann::json> dtoNumberForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    if (!entry) {
        return std::nullopt;
    }
    if (entry->is_number() || entry->is_boolean()) {
        return *entry;
    }
    if (entry->is_string()) {
        return nlohmann::json(os::defaults::doubleOf(*entry));
    }
    return std::nullopt;
}

std::optional<nlohmann::json> dtoArrayForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    if (!entry || !entry->is_array()) {
        return std::nullopt;
    }
    return *entry;
}

}  // namespace lumesca
