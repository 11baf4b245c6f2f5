#pragma once

#include <optional>
#include <string>

namespace lumesca {

// The account saved for logging in again without asking, as the last password login left it in the
// auto-login record (CurrentSavedUser.plist). `passWord` is what that login sent for the password.
struct AutoLoginModel {
    std::string userName;
    std::string passWord;
    std::string autoLogin;
    std::string isLogined;
    std::string userType;
    std::string isSkolva;

    // The saved account while its "autoLogin" is "1"; nothing when there is no record, or logging out (or
    // anything else) has turned the flag off.
    static std::optional<AutoLoginModel> obtain();
};

}  // namespace lumesca
