#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// A saved login of one account, as the auto-login table keeps it.
class AutoLoginInfoDTO : public DataBaseModel {
  public:
    // Fills userId, userName and token; the password and the flag come from the table only.
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string userId;
    std::string userName;
    std::string password;
    std::string token;
    std::string isAutoLogin;
};

}  // namespace lumesca
