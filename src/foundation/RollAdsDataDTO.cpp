/*
 * Copies an advertisement's texts out of a JSON dictionary, one key per field. Input that is not a
 * JSON object is ignored, and the fields then keep the values they had before the call.
 */
#include "foundation/RollAdsDataDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void RollAdsDataDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    adsId = textForKey(dictionary, "id");
    adsAction = textForKey(dictionary, "action");
    adsPosition = textForKey(dictionary, "position");
    adsUrl = textForKey(dictionary, "url");
    monitorParam = textForKey(dictionary, "monitorParam");
    adsTitle = textForKey(dictionary, "title");
    iscut_screen = textForKey(dictionary, "iscut_screen");
    share_url = textForKey(dictionary, "share_url");
    ads_icon = textForKey(dictionary, "ads_icon");
}

}  // namespace lumesca
