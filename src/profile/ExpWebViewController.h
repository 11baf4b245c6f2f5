#pragma once

#include <memory>
#include <string>

#include "homeschool/AddSendViewControllerEntry.h"
#include "profile/ExpWebViewDeleagte.h"
#include "screens/WebViewViewController.h"

namespace lumesca {

// The teacher's experience page ("经验值"), served by the terminal host. Its script shows tips and opens
// four native screens as shortcuts: invitations, the send menu, the chat list and the contacts. Leaving it
// tells the opener (`delegate`), which reloads the value it shows. Main thread only.
class ExpWebViewController : public WebViewViewController, public AddSendViewControllerDelegate {
  public:
    static constexpr const char* kTitle = "经验值";
    static constexpr const char* kPagePath = "/Tarnwell/ucenter/experience/index?userId=";
    static constexpr double kContactsDelay = 0.1;
    static constexpr int kTipSeconds = 1;

    using WebViewViewController::WebViewViewController;
    // The page, requested plainly, without the signed body.
    static std::shared_ptr<ExpWebViewController> initWithUrl(std::string url);
    // "<terminal host>/Tarnwell/ucenter/experience/index?userId=<user id>", as both openers build it.
    static std::string pageUrl();

    void viewDidLoad() override;
    // Installs "expAction" and "expTips" anew on each run.
    void configJS() override;
    // Steps back in the page history while it can, emptying the URL cache first; otherwise leaves and
    // tells the delegate.
    void backBtnClicked() override;

    // "gotoYq", "gotoJxhd", "gotoBjkj" or "gotoBjth"; anything else is ignored.
    void expAction(const std::string& name);
    void expTips(const std::string& text);

    // ---- The send menu's choices ----
    void sendHomeworkBtnActionDelegate(ui::Control* sender) override;
    void sendNotificationBtnActionDelegate(ui::Control* sender) override;
    void sendCommentBtnActionDelegate(ui::Control* sender) override;
    void sendOfficeMessageBtnActionDelegate(ui::Control* sender) override;
    void manageModelBtnActionDelegate(ui::Control* sender) override;

    std::weak_ptr<ExpWebViewDeleagte> delegate;

  private:
    void showSendMenu();
};

}  // namespace lumesca
