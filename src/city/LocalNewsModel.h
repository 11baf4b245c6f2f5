#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One row of the local news list.
class LocalNewsModel : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string newsID;         // "id"
    std::string newsTitle;      // "name"
    std::string newsPubTime;    // "time"
    std::string newsBrowseNum;  // "browse_num"
    std::string newsImgUrl;     // "img"
};

}  // namespace lumesca
