#pragma once

#include <string>

namespace lumesca {

class LoginManager;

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

// The plan-status notices a login calls for, which the logged-in container shows: whether a parent
// without a plan (status "5") is asked to order one, and the status notice for a parent whose plan is in
// status "2" or "3" or a teacher whose plan is in status "5" (nothing for any other login).
bool loginAsksToOrderPlan(const LoginManager& login);
void showLoginStatusNotice(const LoginManager& login);

// The account of a joining flow (registration, opening) must not outlive the session that held it.
void forgetJoiningAccount();
// Starts a self-service plan opening for `account`, before the ordering screen is pushed.
void startSelfServiceOpening(const std::string& account);

}  // namespace lumesca
