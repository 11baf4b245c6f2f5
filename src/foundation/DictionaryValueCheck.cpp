#include "foundation/DictionaryValueCheck.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/ValueText.h"
#include "platform/os/UserDefaultsConversions.h"

namespace lumesca {
namespace {

const nlohmann::json* checkedEntry(const nlohmann::json& dictionary, std::string_view key) {
    if (!dictionary.is_object()) {
        return nullptr;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::string> stringWithFilted(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = checkedEntry(dictionary, key);
    if (!entry) {
        return std::nullopt;
    }
    if (entry->is_null()) {
        return std::string();
    }
    if (entry->is_number() || entry->is_boolean()) {
        return fmt::format("{}", os::defaults::integerOf(*entry));
    }
    return textForm(*entry);
}

std::string stringForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = checkedEntry(dictionary, key);
    if (!entry || entry->is_null()) {
        return {};
    }
    return textForm(*entry);
}

std::int64_t integerForKey(const nlohmann::json& dictionary, std::string_view key) {
    const nlohmann::json* entry = checkedEntry(dictionary, key);
    // Text, whole numbers and booleans give what their text would, read without writing it out: a list's
    // order reads this for every row. A fraction goes through its text, which is what cuts it.
    if (entry && (entry->is_string() || entry->is_number_integer() || entry->is_boolean())) {
        return os::defaults::integerOf(*entry);
    }
    return os::defaults::integerOf(nlohmann::json(stringForKey(dictionary, key)));
}

}  // namespace lumesca
