#include "account/RegisteredAccountHandover.h"

#include <string>

#include "account/RegisterModel.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

// A tip that tells why the login screen shows instead of the form she filled: read, not glanced at.
constexpr int kHandoverTipSeconds = 2;

// Over the window rather than in the login screen's view: the verification it starts shows and takes away
// its own waiting view there, which would take the tip with it.
void showOnTheLoginScreen(const std::string& tip) {
    if (const auto window = ui::Window::keyWindow()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(tip, window, kHandoverTipSeconds);
    }
}

}  // namespace

void leaveToLoginWithTheRegisteredAccount(AccountScope::Road road, const std::string& tip) {
    // The end empties the joining record's number and password (they would name that account in the next
    // session): they are taken first, and given back in the scope the login screen asks in.
    const auto& model = RegisterModel::shared();
    const std::string account = model.account();
    const std::string password = model.password();
    const auto flow = model.modelClass();
    AccountScope::leaveToLogin(road, [account, password, flow, tip] {
        auto& handedOver = RegisterModel::shared();
        handedOver.setAccount(account);
        handedOver.setPassword(password);
        handedOver.setModelClass(flow);
        os::NotificationCenter::defaultCenter().post(os::Notification{kRegisterSuccessNotification});
        // The login screen has taken them into its form; nothing else of the next session may name them.
        handedOver.forgetAccount();
        if (!tip.empty()) {
            showOnTheLoginScreen(tip);
        }
    });
}

}  // namespace lumesca
