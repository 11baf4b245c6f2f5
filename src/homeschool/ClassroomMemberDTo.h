#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One member of a class, every text the empty text when the reply lacks it. `selsected` is the choice of
// whoever lists the member.
class ClassroomMemberDTo : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;
    bool isSelsected() const { return selsected; }

    std::string nickName;
    std::string userId;
    std::string userRole;
    std::string dataId;  // "id"
    std::string avatar;
    std::string phone;
    bool selsected = false;
};

}  // namespace lumesca
