/*
 * Fills a past activity's id, picture address and title from its record.
 */
#include "city/LocalOldActModel.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void LocalOldActModel::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        // A non-object changes nothing, so earlier values stay.
        return;
    }
    oldActID = textForKey(dictionary, "id");
    oldActImgUrl = textForKey(dictionary, "img");
    oldActTitle = textForKey(dictionary, "name");
}

}  // namespace lumesca
