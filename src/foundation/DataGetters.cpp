/*
 * Finds values in JSON maps and converts them to texts, numbers, integers or lists, giving
 * nothing, null or the caller's fallback where no suitable value exists. The single-key getters
 * look their key up through dtoEntry, which answers null for a value that is not a map. The batch
 * text getter walks the map once beside a sorted field list instead, and shares its conversion
 * with the single text getter, so both read a value alike.
 */
#include "foundation/DataGetters.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"
#include "platform/os/KeyValueCoercion.h"
#include "platform/os/UserDefaultsConversions.h"

namespace lumesca {
namespace {

// The pointer leads into `dictionary` and lasts only while that entry does. A key holding the JSON
// null gives a non-null pointer, so callers still test the type.
const nlohmann::json* dtoEntry(const nlohmann::json& dictionary, std::string_view key) {
    if (!dictionary.is_object()) {
        return nullptr;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

// A text as it is, a number as its decimal text, nothing for anything else; written straight into the field,
// so that decoding a row copies each text once.
void dtoAssignTextOf(std::optional<std::string>& field, const nlohmann::json& entry) {
    if (entry.is_string()) {
        field = entry.get_ref<const std::string&>();
    } else if (entry.is_number() || entry.is_boolean()) {
        field = numberText(entry);
    } else {
        field.reset();
    }
}

}  // namespace

std::optional<std::string> dtoStringForKey(const nlohmann::json& dictionary, std::string_view key) {
    std::optional<std::string> text;
    if (const nlohmann::json* entry = dtoEntry(dictionary, key)) {
        dtoAssignTextOf(text, *entry);
    }
    return text;
}

void dtoStringsForKeys(const nlohmann::json& dictionary, std::span<const DtoTextField> fields) {
    // The walk never goes back, so a key out of order would be missed: with fields "b", "a" it
    // already stands at "b" when "a" is looked up. Under NDEBUG the assert is gone and the caller
    // alone keeps the order.
    assert(std::is_sorted(
        fields.begin(), fields.end(),
        [](const DtoTextField& left, const DtoTextField& right) { return left.key < right.key; }));
    if (!dictionary.is_object()) {
        // The fields may hold earlier values, so they are emptied rather than left alone.
        for (const DtoTextField& field : fields) {
            field.field->reset();
        }
        return;
    }
    // The map keeps its keys in the same ascending order, so both are walked once side by side.
    const auto& entries = dictionary.get_ref<const nlohmann::json::object_t&>();
    auto entry = entries.begin();
    for (const DtoTextField& field : fields) {
        // One comparison a step: a long page compares its keys ten times a row.
        int order = -1;
        while (entry != entries.end() && (order = std::string_view(entry->first).compare(field.key)) < 0) {
            ++entry;
        }
        // A match does not step past the entry, so two fields with the same key both get its
        // value. With map keys "a", "c" and fields "b", "c", the first stops at "c" and is
        // emptied, then the second matches.
        if (entry != entries.end() && order == 0) {
            dtoAssignTextOf(*field.field, entry->second);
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
    // The list is copied here, so the result may outlive `dictionary`.
    return list ? std::optional<nlohmann::json>(*list) : std::nullopt;
}

const nlohmann::json* dtoArrayInPlaceForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = dtoEntry(dictionary, key);
    return entry && entry->is_array() ? entry : nullptr;
}

}  // namespace lumesca
