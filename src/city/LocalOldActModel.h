#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One past activity of the activity list.
class LocalOldActModel : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string oldActID;      // "id"
    std::string oldActImgUrl;  // "img"
    std::string oldActTitle;   // "name"
};

}  // namespace lumesca
