#include "foundation/Log.h"
#include "frame/SideslipViewController.h"

namespace lumesca {

// The in-app web pages are not part of the client yet; these open them once they are.
void SideslipViewController::pushToExp(const std::shared_ptr<ui::Button>& /*roleButton*/) {
    LOG_WARN("the experience page is not available");
}

void SideslipViewController::pushToSignInUrl_name(const std::string& url, const std::string& /*name*/) {
    LOG_WARN("the web page for {} is not available", url);
}

}  // namespace lumesca
