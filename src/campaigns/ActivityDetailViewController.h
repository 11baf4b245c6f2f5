#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/WeChatMessages.h"
#include "platform/ui/WebView.h"
#include "screens/BaseViewController.h"

namespace ui {
class Button;
}

namespace lumesca {

class ADTIMGroup;

// A campaign web page of the server ("摇红包活动"): the rules of the shake campaign or the user's prize
// list. A link carrying the marker "playvideo:*&%5E" opens the http(s) page after it as a further
// shareable page, or, with nothing after it, starts the class-space share; a shareable page sends its
// screenshot to WeChat moments. A share the server accepts earns the one-time extra shake. Main thread
// only.
class ActivityDetailViewController : public BaseViewController,
                                     public ui::WebViewDelegate,
                                     public sdk::WeChatDelegate {
  public:
    static constexpr const char* kTitle = "摇红包活动";
    static constexpr const char* kLinkMarker = "playvideo:*&%5E";
    static constexpr const char* kShared = "分享成功";
    static constexpr const char* kShareFailed = "分享失败，请稍后再试";
    static constexpr const char* kShareButtonTitle = "分享该页面至班级空间";

    static std::shared_ptr<ActivityDetailViewController> initWithURL_shared(const std::string& address,
                                                                            bool shareable);

    void viewDidLoad() override;

    bool shouldStartLoad(ui::WebView& webView, const ui::URLRequest& request,
                         ui::WebNavigationType type) override;

    // The class-space share: picks one of the user's classes and reports the share.
    void Share();
    void shareToClass(const std::string& groupId);
    // The share to WeChat moments (the navigation bar's right button of a shareable page).
    void shareClicked();
    void settingBtnClicked() override;
    void onResp(const sdk::WeChatResponse& response) override;
    void onReq(const sdk::WeChatRequest& request) override;
    void ShowMyHongbao() {}

    const std::string& address() const { return address_; }
    bool isShareable() const { return shareable_; }
    const std::shared_ptr<ui::WebView>& viewDetail() const { return viewDetail_; }
    const std::shared_ptr<ui::Button>& btnShare() const { return btnShare_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return m_rightBtn; }

  private:
    void buildBand();
    void report(const std::string& classId);

    std::string address_;
    bool shareable_ = false;
    std::vector<std::shared_ptr<ADTIMGroup>> arrGroup_;
    std::shared_ptr<ui::WebView> viewDetail_;
    std::shared_ptr<ui::Button> btnShare_;
    // A screenshot went to WeChat from this page and its answer has not come back yet.
    bool momentsShareOut_ = false;
};

}  // namespace lumesca
