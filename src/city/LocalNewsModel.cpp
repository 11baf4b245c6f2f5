/*
 * Copies five values of a news record into the model's text fields, which the list's cells are
 * built from.
 */
#include "city/LocalNewsModel.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void LocalNewsModel::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        // Anything but an object leaves the fields as they were.
        return;
    }
    newsID = textForKey(dictionary, "id");
    newsTitle = textForKey(dictionary, "name");
    newsPubTime = textForKey(dictionary, "time");
    newsBrowseNum = textForKey(dictionary, "browse_num");
    newsImgUrl = textForKey(dictionary, "img");
}

}  // namespace lumesca
