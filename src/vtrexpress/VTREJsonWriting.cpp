/*
 * Writes JSON only after a walk over the whole value has found its numbers finite, and turns the
 * library's refusal of bad text into an empty result.
 */
#include "vtrexpress/VTREJsonWriting.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace vtre {
namespace {

bool jsonWritingAllNumbersFinite(const nlohmann::json& value) {
    if (value.is_number_float()) {
        return std::isfinite(value.get<double>());
    }
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (!jsonWritingAllNumbersFinite(element)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> exactJsonText(const nlohmann::json& value, VTREJsonLayout layout) {
    if (!jsonWritingAllNumbersFinite(value)) {
        return std::nullopt;
    }
    try {
        // An indent of -1 asks the library for one line without added spaces.
        return value.dump(layout == VTREJsonLayout::Pretty ? 2 : -1);
    } catch (const nlohmann::json::type_error&) {
        return std::nullopt;  // a text that is not UTF-8
    }
}

}  // namespace vtre
