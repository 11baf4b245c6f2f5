#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One recipient of a sent message as the read and reply lists give it; every field is the empty text when
// the reply has no value for it.
class MessageMemberDTO : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string userId;    // "userId"
    std::string userName;  // "userName"
    std::string picture;   // "picture": avatar address
    std::string phone;     // "phone"
    std::string flag;      // "flag": "1" when the member has read (read list) or replied (reply list)
};

}  // namespace lumesca
