#include "account/JoinClassFlowExit.h"

#include "account/RegisterModel.h"
#include "foundation/AccountScope.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

namespace lumesca {

bool leaveJoinClassFlowToItsOpener(ui::NavigationController& navigation) {
    switch (RegisterModel::shared().modelClass()) {
        case RegisterModel::Registration:
            os::NotificationCenter::defaultCenter().post(os::Notification{kRegisterSuccessNotification});
            AccountScope::leaveToLogin();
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
