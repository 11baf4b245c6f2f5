#pragma once

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class Button;
class ViewController;
}  // namespace ui

namespace lumesca {

class ExpWebViewDeleagte;
class RoleButton;

// What other subsystems hand to the profile screens they make by class name.
class ProfileScreenEntry {
  public:
    virtual ~ProfileScreenEntry() = default;
    // "ClassNetViewController": the user type whose class-network usage it shows.
    virtual void setType(const std::string& /*userType*/) {}
};

// The side menu's role badge at `frame`. As a control it takes the menu's taps and is laid out like any
// other view; as the experience page's delegate it reloads its value when that page is left.
std::shared_ptr<RoleButton> makeRoleButton(ui::Rect frame);
std::shared_ptr<ui::Button> roleButtonAsControl(const std::shared_ptr<RoleButton>& button);
std::shared_ptr<ExpWebViewDeleagte> roleButtonAsExpDelegate(const std::shared_ptr<RoleButton>& button);

// The teacher's experience page, telling `delegate` when it is left.
std::shared_ptr<ui::ViewController> makeExpWebPage(const std::shared_ptr<ExpWebViewDeleagte>& delegate);

}  // namespace lumesca
