#pragma once

#include <string>

#include "foundation/AccountScope.h"

namespace lumesca {

// The end of a registration (its 暂不, a repeat that found the number registered, or the joining that
// followed it with nobody logged in): back to the login screen, which fills in the number and password just
// registered (kRegisterSuccessNotification) and verifies the account. The road ends the account first and
// hands the login screen the number and password after, so that the verification is asked in the next scope
// and is not cancelled with the one that ended. A `tip` shows on the login screen, long enough to read.
void leaveToLoginWithTheRegisteredAccount(AccountScope::Road road, const std::string& tip = {});

}  // namespace lumesca
