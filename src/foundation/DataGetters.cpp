#include "foundation/DataGetters.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"
#include "platform/os/KeyValueCoercion.h"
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

std::optional<std::string> dtoTextOf(const nlohmann::json& entry) {
    if (entry.is_string()) {
        return entry.get<std::string>();
    }
    if (entry.is_number() || entry.is_boolean()) {
        return numberText(entry);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> dtoStringForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    return entry ? dtoTextOf(*entry) : std::nullopt;
}

void dtoStringsForKeys(const nlohmann::json& dictionary, std::span<const DtoTextField> fields) {
    assert(std::is_sorted(
        fields.begin(), fields.end(),
        [](const DtoTextField& left, const DtoTextField& right) { return left.key < right.key; }));
    if (!dictionary.is_object()) {
        for (const DtoTextField& field : fields) {
            field.field->reset();
        }
        return;
    }
    // The map keeps its keys in the same ascending order, so both are walked once side by side.
    const auto& entries = dictionary.get_ref<const nlohmann::json::object_t&>();
    auto entry = entries.begin();
    for (const DtoTextField& field : fields) {
        while (entry != entries.end() && std::string_view(entry->first) < field.key) {
            ++entry;
        }
        if (entry != entries.end() && entry->first == field.key) {
            *field.field = dtoTextOf(entry->second);
        } else {
            field.field->reset();
        }
    }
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

std::int64_t integerValueOf(const nlohmann::json& value, std::int64_t fallback) {
    return os::integerFromValue(value, os::NumberInText::Leading).value_or(fallback);
}

std::int64_t dtoIntegerForKey(const nlohmann::json& dictionary, std::string_view key, std::int64_t fallback) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    return entry ? integerValueOf(*entry, fallback) : fallback;
}

std::optional<nlohmann::json> dtoArrayForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* list = dtoArrayInPlaceForKey(dictionary, key);
    return list ? std::optional<nlohmann::json>(*list) : std::nullopt;
}

const nlohmann::json* dtoArrayInPlaceForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    return entry && entry->is_array() ? entry : nullptr;
}

}  // namespace lumesca
