#pragma once

#include <memory>
#include <string>

#include "appcentre/APPAuthorizeViewControllerDelegate.h"
#include "screens/WebViewViewController.h"

namespace lumesca {

class AppModel;

// The server's payment page for one app version, addressed with an encrypted token. The page's script
// reports a paid order ("order_success") or asks for the authorisation page with a recommend code
// ("gotoAuth"); both functions answer only pages of the app's own servers. Main thread only.
class APPPayWebViewController : public WebViewViewController, public APPAuthorizeViewControllerDelegate {
  public:
    static constexpr const char* kPagePath = "/Tarnwell/api/pay/h5/app?extend=";
    static constexpr double kTipDelay = 0.5;
    static constexpr int kTipSeconds = 1;

    using WebViewViewController::WebViewViewController;
    static std::shared_ptr<APPPayWebViewController> initWithAppModel(std::shared_ptr<AppModel> model);
    // "appId_serviceId_type_userId_userType_name" of the version and the logged-in user.
    static std::string tokenText(const AppModel& model);
    // The payment page's address for the version.
    static std::string pageUrl(const AppModel& model);

    void configJS() override;
    // The authorisation page's report: back to the screen below this page, then the text as a tip there.
    void refreshWithTip(const std::string& text) override;
    void onOpenNewWindow() override {}

    const std::shared_ptr<AppModel>& model() const { return model_; }

  private:
    void orderSucceeded();
    void openAuthorisation(const std::string& code);

    std::shared_ptr<AppModel> model_;
};

}  // namespace lumesca
