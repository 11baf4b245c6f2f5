#pragma once

#include <string>

namespace lumesca {

// Told the server's answer to an order placed on the authorisation page.
class APPAuthorizeViewControllerDelegate {
  public:
    virtual ~APPAuthorizeViewControllerDelegate() = default;
    virtual void refreshWithTip(const std::string& text) = 0;
    virtual void onOpenNewWindow() = 0;
};

}  // namespace lumesca
