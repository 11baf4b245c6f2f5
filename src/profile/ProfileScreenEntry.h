#pragma once

#include <string>

namespace lumesca {

// What other subsystems hand to the profile screens they make by class name.
class ProfileScreenEntry {
  public:
    virtual ~ProfileScreenEntry() = default;
    // "ClassNetViewController": the user type whose class-network usage it shows.
    virtual void setType(const std::string& /*userType*/) {}
};

}  // namespace lumesca
