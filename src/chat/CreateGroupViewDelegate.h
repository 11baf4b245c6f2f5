#pragma once

#include <string>

namespace lumesca {

// Told when the server made the group a CreateGroupViewController asked for.
class CreateGroupViewDelegate {
  public:
    virtual ~CreateGroupViewDelegate() = default;
    virtual void CreateGroupSucceed_GroupName(const std::string& groupId, const std::string& groupName) = 0;
};

}  // namespace lumesca
