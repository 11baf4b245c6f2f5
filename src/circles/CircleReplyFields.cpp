/*
 * Reads single values out of a reply item, giving a fallback text where the item is not an object
 * or lacks the key.
 */
#include "circles/CircleReplyFields.h"

#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"

namespace lumesca::CircleReplyFields {

std::string textForm(const nlohmann::json& item, std::string_view key, std::string_view missing) {
    if (!item.is_object()) {
        return std::string(missing);
    }
    // A key present with null goes to stringForKey; `missing` stands for an absent key only.
    return item.contains(key) ? stringForKey(item, key) : std::string(missing);
}

std::string text(const nlohmann::json& item, std::string_view key) {
    if (!item.is_object()) {
        return {};
    }
    const auto found = item.find(key);
    // A number such as 5 reads as the empty text here.
    return found != item.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

bool hasText(const nlohmann::json& item, std::string_view key) {
    return !text(item, key).empty();
}

}  // namespace lumesca::CircleReplyFields
