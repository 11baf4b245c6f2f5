#include "vtrexpress/VTREDictionaryToJson.h"

#include <nlohmann/json.hpp>

#include "vtrexpress/VTREJsonWriting.h"

namespace vtre {

VTREData vtre_JSONData(const nlohmann::json& dictionary) {
    const std::string text = vtre_JSONString(dictionary);
    return VTREData(text.begin(), text.end());
}

std::string vtre_JSONString(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return {};
    }
    // The writer gives UTF-8 or nothing, so the bytes always read back as text.
    return exactJsonText(dictionary, VTREJsonLayout::Pretty).value_or("");
}

}  // namespace vtre
