#pragma once

namespace lumesca {

// Hears of each page an in-app web page moves to. Optional: the default does nothing.
class WebViewViewControllerDelegate {
  public:
    virtual ~WebViewViewControllerDelegate() = default;
    virtual void onOpenNewWindow() {}
};

}  // namespace lumesca
