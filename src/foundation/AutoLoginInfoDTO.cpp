/*
 * Copies three login fields out of a JSON object and leaves the record untouched for any other
 * JSON value.
 */
#include "foundation/AutoLoginInfoDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void AutoLoginInfoDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    userId = textForKey(dictionary, "userId");
    userName = textForKey(dictionary, "userName");
    token = textForKey(dictionary, "token");
}

}  // namespace lumesca
