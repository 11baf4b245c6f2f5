#include "foundation/ValueText.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lumesca {

std::string numberText(const nlohmann::json& number) {
    if (number.is_boolean()) {
        return number.get<bool>() ? "1" : "0";
    }
    if (number.is_number_unsigned()) {
        return fmt::format("{}", number.get<std::uint64_t>());
    }
    if (number.is_number_integer()) {
        return fmt::format("{}", number.get<std::int64_t>());
    }
    if (number.is_number_float()) {
        const double value = number.get<double>();
        // Whole values read as integers (12.0 gives 12) as far as doubles hold integers exactly.
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15) {
            return fmt::format("{}", static_cast<std::int64_t>(value));
        }
        return fmt::format("{}", value);
    }
    return {};
}

std::string textForm(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::null:
            return "<null>";
        case nlohmann::json::value_t::boolean:
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return numberText(value);
        default:
            return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace lumesca
