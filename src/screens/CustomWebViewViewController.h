#pragma once

#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "screens/BaseViewController.h"
#include "screens/CustomWebViewViewControllerEntry.h"

namespace lumesca {

// A plain web page titled "课程表" (the timetable and similar pages): a spinner while a page loads, no
// script bridge. Made with the address (ui::make<CustomWebViewViewController>(url)), or by class name and
// then initWithUrl. Main thread only.
class CustomWebViewViewController : public BaseViewController,
                                    public CustomWebViewViewControllerEntry,
                                    public ui::WebViewDelegate,
                                    public ui::ScrollViewDelegate {
  public:
    static constexpr const char* kTitle = "课程表";
    static constexpr int kWaitingSeconds = 10;
    static constexpr const char* kCacheModelKey = "WebKitCacheModelPreferenceKey";

    explicit CustomWebViewViewController(std::string url = {});
    void init() override;

    void initWithUrl(const std::string& url) override;

    void didStartLoad(ui::WebView& webView) override;
    void didFinishLoad(ui::WebView& webView) override;
    void didFailLoad(ui::WebView& webView, const std::string& error) override;

    const std::shared_ptr<ui::WebView>& web() const { return web_; }

  private:
    std::string url_;
    std::shared_ptr<ui::WebView> web_;
};

}  // namespace lumesca
