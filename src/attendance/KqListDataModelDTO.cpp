/*
 * Reads a day's record from a reply element, with codes kept as text for comparison; an element
 * that is not a map changes nothing.
 */
#include "attendance/KqListDataModelDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void KqListDataModelDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    day = textForKey(dictionary, "day");
    state = textForKey(dictionary, "state");
    photo = textForKey(dictionary, "photo");
    reason = textForKey(dictionary, "reason");
    canEdit = textForKey(dictionary, "canEdit");
}

}  // namespace lumesca
