#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One rolling advertisement of the banner carousels.
class RollAdsDataDTO : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string adsPosition;  // "position": the slot; the course shop keeps slot "16"
    std::string adsId;        // "id": also the share id of the advertisement page
    std::string adsAction;    // "action": "activity" opens the red-envelope campaign, else an address to load
    std::string adsUrl;       // "url": the banner picture
    std::string ads_icon;     // "ads_icon": icon used when sharing
    std::string monitorParam;  // "monitorParam": "1" when the page is given the user's information
    std::string adsTitle;      // "title"
    std::string iscut_screen;  // "iscut_screen": "-1" hides the share bar, "1" shares a screenshot
    std::string share_url;     // "share_url": the address to share
};

}  // namespace lumesca
