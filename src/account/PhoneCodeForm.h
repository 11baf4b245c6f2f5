#pragma once

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class View;
}

namespace lumesca {

class BaseViewController;
class LoginTextView;

// The mobile-number row and the SMS-code row under it that the password recovery and the registration
// screens open with.
struct PhoneCodeRows {
    std::shared_ptr<LoginTextView> phone;
    std::shared_ptr<LoginTextView> code;
};

// Adds the two rows to parent, the number row at top holding phone; the caller wires the code button.
PhoneCodeRows addPhoneCodeRows(ui::View& parent, double top, double width, double rowHeight,
                               const std::string& phone);

// The code button's press: closes the keyboard, then asks for a code of sendType for the number typed
// ("请输入正确手机号" when it is not one) and counts the button down.
void askForSmsCode(const std::shared_ptr<BaseViewController>& screen, const PhoneCodeRows& rows,
                   const std::string& sendType);

}  // namespace lumesca
