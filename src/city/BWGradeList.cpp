/*
 * Looks up a grade name in the shipped property list; stored values are first turned into text and
 * then take the same path as plain keys.
 */
#include "city/BWGradeList.h"

#include <nlohmann/json.hpp>

#include "foundation/Log.h"
#include "foundation/ValueText.h"
#include "platform/os/Bundle.h"
#include "platform/os/PropertyList.h"

namespace lumesca {

std::optional<std::string> BWGradeList::gradeNameForKey(std::string_view key) {
    const auto path = os::Bundle::main().resourcePath(kResourceName, "plist");
    const auto list = path ? os::PropertyList::readFile(*path) : std::nullopt;
    // A missing, unreadable or wrongly shaped list is logged because it affects every lookup; an
    // unknown key further down just returns nothing.
    if (!list || !list->is_object()) {
        LOG_ERROR("the resource {}.plist is missing or not a dictionary", kResourceName);
        return std::nullopt;
    }
    const auto found = list->find(std::string(key));
    if (found == list->end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<std::string> BWGradeList::gradeNameForValue(const std::optional<nlohmann::json>& value) {
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return gradeNameForKey(textForm(*value));
}

}  // namespace lumesca
