/*
 * Turns JSON values into display text, choosing the form by the value's type and sending numbers
 * and booleans through one shared conversion.
 */
#include "foundation/ValueText.h"

#include <nlohmann/json.hpp>

#include "platform/os/UserDefaultsConversions.h"

namespace lumesca {

std::string numberText(const nlohmann::json& number) {
    // Strings, null, lists and maps give an empty text here.
    if (!number.is_number() && !number.is_boolean()) {
        return {};
    }
    return os::defaults::textOf(number).value_or(std::string());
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
            // Indent -1 keeps the output on one line, and invalid UTF-8 is replaced instead of
            // making dump throw.
            return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace lumesca
