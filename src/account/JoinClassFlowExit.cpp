#include "account/JoinClassFlowExit.h"

#include "account/RegisterModel.h"
#include "account/RegisteredAccountHandover.h"
#include "foundation/AccountScope.h"
#include "platform/ui/NavigationController.h"

namespace lumesca {

bool leaveJoinClassFlowToItsOpener(ui::NavigationController& navigation) {
    switch (RegisterModel::shared().modelClass()) {
        case RegisterModel::Registration:
            if (AccountScope::isAccountOpen()) {
                // A joining never logs its person out: the login screen under her account is not asked
                // to verify anything either (the registered number went with the registration's scope).
                navigation.popToRootViewController(true);
            } else {
                leaveToLoginWithTheRegisteredAccount(AccountScope::Road::JoinedAfterRegistering);
            }
            return true;
        case RegisterModel::SelfServiceOpening:
            if (navigation.viewControllers().size() > 1) {
                navigation.popToViewController(navigation.viewControllers()[1], true);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace lumesca
