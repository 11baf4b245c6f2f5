#pragma once

#include <memory>
#include <string>

#include "screens/BaseViewController.h"

namespace ui {
class WebView;
}

namespace lumesca {

// "使用帮助": an app's help page in a plain web view.
class UseHelpViewController : public BaseViewController {
  public:
    static constexpr const char* kTitle = "使用帮助";

    void viewDidLoad() override;

    std::string helpUrl;
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

  private:
    std::shared_ptr<ui::WebView> webView_;
};

}  // namespace lumesca
