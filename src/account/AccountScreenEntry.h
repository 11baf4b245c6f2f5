#pragma once

#include <string>

namespace lumesca {

// What the login screen hands to the registration and password-recovery screens it opens by class name
// ("RegisterNewController", "GetPasswordViewController"). Those screens implement the parts they read.
class AccountScreenEntry {
  public:
    virtual ~AccountScreenEntry() = default;
    // Registration: the number to register, when the login screen has one.
    virtual void setPhoneNum(const std::string& /*phoneNum*/) {}
    // Password recovery: the account typed so far, and the verified account's "user_type" for
    // "resetPassword".
    virtual void setDefaultPhone(const std::string& /*phone*/) {}
    virtual void setUserType(const std::string& /*userType*/) {}
};

}  // namespace lumesca
