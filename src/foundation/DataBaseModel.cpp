/*
 * Supplies the steps by which data objects read texts and nested lists from a reply map; the base
 * decoder does nothing, so a subclass without its own stays empty.
 */
#include "foundation/DataBaseModel.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {

void DataBaseModel::encodeFromDictionary(const nlohmann::json&) {}

std::string DataBaseModel::textForKey(const nlohmann::json& dictionary, std::string_view key) {
    return dtoStringForKey(dictionary, key).value_or(std::string());
}

// Being no template, the loop can live here, where the full JSON type is known; the header only
// declares it.
void DataBaseModel::forEachListElement(const nlohmann::json& dictionary, std::string_view key,
                                       const std::function<void(const nlohmann::json&)>& visit) {
    const auto list = dtoArrayForKey(dictionary, key);
    if (!list) {
        return;
    }
    for (const auto& element : *list) {
        if (element.is_object()) {
            visit(element);
        }
    }
}

}  // namespace lumesca
