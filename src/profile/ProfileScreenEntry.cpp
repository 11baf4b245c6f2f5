#include "profile/ProfileScreenEntry.h"

#include "profile/ExpWebViewController.h"
#include "profile/RoleButton.h"

namespace lumesca {

std::shared_ptr<RoleButton> makeRoleButton(ui::Rect frame) {
    return RoleButton::initWithFrame(frame);
}

std::shared_ptr<ui::Button> roleButtonAsControl(const std::shared_ptr<RoleButton>& button) {
    return button;
}

std::shared_ptr<ExpWebViewDeleagte> roleButtonAsExpDelegate(const std::shared_ptr<RoleButton>& button) {
    return button;
}

std::shared_ptr<ui::ViewController> makeExpWebPage(const std::shared_ptr<ExpWebViewDeleagte>& delegate) {
    auto page = ExpWebViewController::initWithUrl(ExpWebViewController::pageUrl());
    page->delegate = delegate;
    return page;
}

}  // namespace lumesca
