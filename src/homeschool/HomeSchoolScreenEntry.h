#pragma once

#include <memory>

namespace lumesca {

class LoginUserChildrenInfoDTO;

// What other subsystems hand to the home-school screens they make by class name. A screen implements the
// operations it reads; the others do nothing.
class HomeSchoolScreenEntry {
  public:
    virtual ~HomeSchoolScreenEntry() = default;
    // "PHomeAndeSchoolViewController": the parent's inbox for that child.
    virtual void initWithChild(std::shared_ptr<LoginUserChildrenInfoDTO> /*child*/) {}
    // "SendOfficeMessageViewController": true opens the recipient list at once.
    virtual void setIsShowRecipientList(bool /*show*/) {}
};

}  // namespace lumesca
