/*
 * Fills one rolling ad from a JSON object, one text per key; any other JSON value leaves the ad's
 * fields untouched.
 */
#include "city/LocalRollAdsDto.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void LocalRollAdsDto::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    adsID = textForKey(dictionary, "id");
    adsUrl = textForKey(dictionary, "url");
    adsTitle = textForKey(dictionary, "title");
    adsShare_url = textForKey(dictionary, "share_url");
}

}  // namespace lumesca
