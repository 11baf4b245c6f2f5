/*
 * Copies one child's map into the model in two steps, first its own fields, then those of the
 * nested map, each step guarded by a type check.
 */
#include "profile/ChildrenDetailModel.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void ChildrenDetailModel::encodeFromDictionary(const nlohmann::json& dictionary) {
    // Anything but a map changes no field.
    if (!dictionary.is_object()) {
        return;
    }
    childrenId = textForKey(dictionary, "id");
    childrenName = textForKey(dictionary, "name");
    childrenPicture = textForKey(dictionary, "picture");

    // A "studentExtend" that is missing or not a map leaves the school fields empty.
    const auto extend = dictionary.find("studentExtend");
    // The end check must come first, since the iterator is dereferenced only when the key was
    // found.
    if (extend == dictionary.end() || !extend->is_object()) {
        return;
    }
    const nlohmann::json& details = *extend;
    educationSystem = textForKey(details, "eductionalystme");
    gradeType = textForKey(details, "gradeType");
    gradename = textForKey(details, "gradename");
    schoolName = textForKey(details, "schoolName");
    schoolId = textForKey(details, "schoolId");
}

}  // namespace lumesca
