/*
 * Gives data objects a string reader and a fill method that does nothing, so a subclass without an
 * override ignores its dictionary.
 */
#include "foundation/BaseDataDto.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {

std::optional<std::string> BaseDataDto::EncodeStringFromDic_key(const nlohmann::json& dictionary,
                                                                std::string_view key) {
    return dtoStringForKey(dictionary, key);
}

void BaseDataDto::encodeFromDictionary(const nlohmann::json&) {}

}  // namespace lumesca
