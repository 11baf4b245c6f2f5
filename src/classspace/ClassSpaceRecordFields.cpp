#include "classspace/ClassSpaceRecordFields.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca::classspace_fields {

std::string text(const nlohmann::json& dictionary, std::string_view key) {
    return dtoStringForKey(dictionary, key).value_or(std::string());
}

std::int64_t integer(const nlohmann::json& dictionary, std::string_view key) {
    const auto number = dtoNumberForKey(dictionary, key);
    if (!number) {
        return 0;
    }
    if (number->is_number_float()) {
        return static_cast<std::int64_t>(number->get<double>());
    }
    return number->is_number_unsigned() ? static_cast<std::int64_t>(number->get<std::uint64_t>())
                                        : number->get<std::int64_t>();
}

}  // namespace lumesca::classspace_fields
