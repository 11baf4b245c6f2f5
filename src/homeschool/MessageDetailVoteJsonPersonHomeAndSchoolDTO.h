#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One parent who chose a vote option. Every field is the empty text when the reply has no value for it.
class MessageDetailVoteJsonPersonHomeAndSchoolDTO : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string userId;    // "userId"
    std::string userName;  // "userName"
    std::string picture;   // "picture": avatar address
};

}  // namespace lumesca
