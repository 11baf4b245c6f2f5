#pragma once

#include <memory>

#include "platform/ui/Button.h"

namespace lumesca {

// The wide green confirm button of the account screens; screens set its title and action.
class LoginButton : public ui::Button {
  public:
    static std::shared_ptr<LoginButton> initWithFrame(ui::Rect frame);

    using ui::Button::Button;
    void init() override;

  private:
    void initialization();
};

}  // namespace lumesca
