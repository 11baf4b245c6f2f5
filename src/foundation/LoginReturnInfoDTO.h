#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// A login reply kept on the device, one per account.
class LoginReturnInfoDTO : public DataBaseModel {
  public:
    // Every field from the reply key of its own name.
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string userId;
    std::string userName;
    std::string orgin;
    std::string avatar;
    std::string userType;
    std::string token;
    std::string replyName;
    std::string creditScore;
    std::string creditScoreEndtime;
    std::string isSign;
    std::string isChat;
};

}  // namespace lumesca
