/*
 * Reads single fields of a reply dictionary through the shared getters, giving an empty text or
 * zero for an absent value so that callers need no null checks.
 */
#include "classspace/ClassSpaceRecordFields.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca::classspace_fields {

std::string text(const nlohmann::json& dictionary, std::string_view key) {
    return dtoStringForKey(dictionary, key).value_or(std::string());
}

std::int64_t integer(const nlohmann::json& dictionary, std::string_view key) {
    return dtoIntegerForKey(dictionary, key, 0);
}

}  // namespace lumesca::classspace_fields
