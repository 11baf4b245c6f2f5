/*
 * Fills the three text fields from a JSON object through textForKey; any other JSON value returns
 * early and leaves the fields untouched.
 */
#include "homeschool/MessageDetailVoteJsonPersonHomeAndSchoolDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void MessageDetailVoteJsonPersonHomeAndSchoolDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    userId = textForKey(dictionary, "userId");
    userName = textForKey(dictionary, "userName");
    picture = textForKey(dictionary, "picture");
}

}  // namespace lumesca
