#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screens/WebViewViewController.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace lumesca {

// The partner school's course pages: a resource, an order form or a bundle order, addressed by a resource
// id (or ids joined by ",") and a page type, with a script bridge through which the page plays videos,
// records watched videos, shows tips, opens downloads and reports the stages of a purchase. The back button
// leaves at once. Main thread only; bridge calls from the page's own thread are run on the main loop.
class KXWebViewController : public WebViewViewController, public CommonAlertViewDelegate {
  public:
    enum PageType { kResourcePage = 0, kOrderPage = 1, kBundleOrderPage = 2 };
    static constexpr const char* kPageFormat = "/Tarnwell/resource/kxzx/h5/";
    static constexpr const char* kStaticPagePath = "/Tarnwell/kxzx_static.html";
    static constexpr const char* kStaticPageTitle = "详情";
    static constexpr const char* kPaidTitle = "支付成功";
    static constexpr const char* kPaidText = "现在您可以观看购买的资源了！";
    static constexpr const char* kPaidButton = "确认";
    static constexpr int kTipSeconds = 1;

    using WebViewViewController::WebViewViewController;
    void init() override;

    // `resId`: a text or a number.
    static std::shared_ptr<KXWebViewController> initWithResId_type(const nlohmann::json& resId, int type);
    static std::shared_ptr<KXWebViewController> initWithResId_type_isNeedUserInfo_param(
        const nlohmann::json& resId, int type, bool isNeedUserInfo, std::optional<std::string> param);

    // The page address of a resource id text and a page type, for the logged-in user.
    static std::string pageAddress(const std::string& resId, int type);
    // "resindex", "make" or "makeActPackOrder".
    static std::string pageName(int type);
    // The membership information page, in a plain container titled "详情".
    static std::shared_ptr<WebViewViewController> staticPage();

    // Run after "pushToBag" has taken this page off the stack.
    std::function<void()> buySuccessBlock;
    void setBuySuccessBlock(std::function<void()> block) { buySuccessBlock = std::move(block); }

    void configJS() override;
    bool shouldStartLoad(ui::WebView& webView, const ui::URLRequest& request,
                         ui::WebNavigationType navigationType) override;
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;

    // The part after the last "." of the address's last "/" segment, query and all.
    static std::string pathExtensionOf(const std::string& address);

  private:
    void play(const std::string& address);
    void insertRes(const std::vector<std::string>& arguments);
    void expTips(const std::string& text);
    void downFile(const std::vector<std::string>& arguments);
    void buySuccess();
    void orderSuccess();
    void pushToBag();
    void pop(bool animated);
};

}  // namespace lumesca
