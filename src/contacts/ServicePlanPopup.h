#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class WebView;
}  // namespace ui

namespace lumesca {

// The plan explanation popup: a dimmed mask over a whole view with a web view showing the page
// "/Tarnwell/html/ucenter/callamend/pop.html" of the service's web-page host, and a "确定" button on the
// page that takes the mask away with the web view. Main thread only.
class ServicePlanPopup : public ui::View {
  public:
    static constexpr const char* kPagePath = "/Tarnwell/html/ucenter/callamend/pop.html";
    static constexpr const char* kCloseTitle = "确定";

    // Made over the whole of `parent`, added to it, and the page loaded.
    static std::shared_ptr<ServicePlanPopup> showIn(const std::shared_ptr<ui::View>& parent);
    // The page's address on the web-page host.
    static std::string pageUrl();

    explicit ServicePlanPopup(ui::Rect frame);
    void init() override;
    // "确定": removes the popup.
    void btnClicked();

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

  private:
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::Button> closeButton_;
};

}  // namespace lumesca
