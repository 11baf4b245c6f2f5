/*
 * Carries an account's exit through in order: the scope ends, the road's row decides whether the
 * saved automatic login is switched off, and a move to the login screen then drops the session
 * token and clears the window before the caller's callback runs.
 */
#include "foundation/AccountScope.h"

#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {

void AccountScope::endBy(Road road) {
    // Asked before end(), so that the answer describes the account being left.
    const bool visitor = LoginUserUtil::isVisitor();
    end();
    if (row(road).autoLogin == AutoLoginOnTheRoad::TurnedOff && !visitor) {
        turnOffSavedAutoLogin();
    }
}

void AccountScope::turnOffSavedAutoLogin() {
    const auto saved = LoginUserUtil::getDicFromCurrentSavedUserPlist();
    if (saved && saved->is_object() && stringForKey(*saved, "autoLogin") == "1") {
        LoginUserUtil::turnOffAutoLogin();
    }
}

void AccountScope::leaveToLogin(Road road, const std::function<void()>& inTheNextScope) {
    endBy(road);
    LoginUserUtil::forgetSessionToken();
    closeTheAccountsWindow();
    if (inTheNextScope) {
        inTheNextScope();
    }
}

void AccountScope::leaveTheApplication() {
    endBy(Road::Exit);
}

}  // namespace lumesca
