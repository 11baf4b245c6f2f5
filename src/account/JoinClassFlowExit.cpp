#include "account/JoinClassFlowExit.h"

#include "account/RegisterModel.h"
#include "account/RegisteredAccountHandover.h"
#include "platform/ui/NavigationController.h"

namespace lumesca {

bool leaveJoinClassFlowToItsOpener(ui::NavigationController& navigation) {
    switch (RegisterModel::shared().modelClass()) {
        case RegisterModel::Registration:
            leaveToLoginWithTheRegisteredAccount(AccountScope::Road::JoinedAfterRegistering);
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
