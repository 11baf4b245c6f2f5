#pragma once

#include <memory>

namespace ui {
class ViewController;
}

namespace lumesca {

class LoginManager;

// What the login screen needs of the side-menu container it pushes after a login. The container is made
// by class name ("SideslipViewController"), around a tab root also made by name
// ("MainTabBarViewController"), and implements this to receive them.
class LoggedInContainer {
  public:
    virtual ~LoggedInContainer() = default;
    // The tab root as the main view; no left or right view, no background image.
    virtual void setMainViewController(std::shared_ptr<ui::ViewController> main) = 0;
    // The transaction of the login, read once for the plan-status notices.
    virtual void setLoginManager(std::shared_ptr<LoginManager> manager) = 0;
};

}  // namespace lumesca
