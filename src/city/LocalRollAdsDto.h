#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One rolling ad of the city channel: its picture, its title and the page it opens.
class LocalRollAdsDto : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string adsID;         // "id"
    std::string adsUrl;        // "url": the picture
    std::string adsTitle;      // "title"
    std::string adsShare_url;  // "share_url": the page opened on a tap
};

}  // namespace lumesca
