#include "foundation/AccountScope.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace lumesca {

void AccountScope::leaveToLogin() {
    const bool visitor = LoginUserUtil::isVisitor();
    end();
    // Before anyone has logged in on this phone (its first-launch pages, a registration) there is no saved
    // login to turn off, and none is made.
    const auto saved = LoginUserUtil::getDicFromCurrentSavedUserPlist();
    if (!visitor && saved && saved->is_object() && stringForKey(*saved, "autoLogin") == "1") {
        LoginUserUtil::turnOffAutoLogin();
    }
    LoginUserUtil::forgetSessionToken();
    const auto window = ui::Window::keyWindow();
    if (const auto root =
            window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController())
                   : nullptr) {
        root->popToRootViewController(true);
    }
}

}  // namespace lumesca
