#include "account/RegisteredAccountHandover.h"

#include <string>

#include "account/RegisterModel.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

void leaveToLoginWithTheRegisteredAccount(AccountScope::Road road) {
    // The end empties the joining record's number and password (they would name that account in the next
    // session): they are taken first, and given back in the scope the login screen asks in.
    const auto& model = RegisterModel::shared();
    const std::string account = model.account();
    const std::string password = model.password();
    const auto flow = model.modelClass();
    AccountScope::leaveToLogin(road, [account, password, flow] {
        auto& handedOver = RegisterModel::shared();
        handedOver.setAccount(account);
        handedOver.setPassword(password);
        handedOver.setModelClass(flow);
        os::NotificationCenter::defaultCenter().post(os::Notification{kRegisterSuccessNotification});
        // The login screen has taken them into its form; nothing else of the next session may name them.
        handedOver.forgetAccount();
    });
}

}  // namespace lumesca
