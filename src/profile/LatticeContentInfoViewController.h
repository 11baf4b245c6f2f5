#pragma once

#include <memory>
#include <string>

#include "screens/BaseViewController.h"

namespace ui {
class Control;
class WebView;
}  // namespace ui

namespace lumesca {

// The class-network offer: the carrier's page describing the plan, "跳过" and "确定". Confirming asks the
// server to open the plan; either way the page closes and the events request runs. Main thread only.
class LatticeContentInfoViewController : public BaseViewController {
  public:
    static constexpr const char* kPagePath = "/quinta/dzxy/khd_dzxy_teacher.jsp";

    void viewDidLoad() override;
    void cancelBtnClicked(ui::Control& sender);
    void confirmBtnClicked(ui::Control& sender);

    // The page's address on the provincial web host.
    static std::string pageUrl();
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

  private:
    void leave();

    std::shared_ptr<ui::WebView> webView_;
};

}  // namespace lumesca
