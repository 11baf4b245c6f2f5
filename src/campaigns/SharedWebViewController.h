#pragma once

#include <memory>
#include <optional>
#include <string>

#include "campaigns/SharedToolDelegate.h"
#include "campaigns/SharedView.h"
#include "screens/WebViewViewController.h"

namespace lumesca {

class RollAdsDataDTO;
class SharedTool;

// The page a rolling advertisement opens: a web page made from the advertisement's record, with a share
// panel along the bottom (unless the advertisement forbids sharing) and a script bridge through which the
// advertised page opens course-shop and campaign screens, plays a video, opens a web link outside the app or
// shows a tip. A share that WeChat reports as sent is reported to the server. Main thread only.
class SharedWebViewController : public WebViewViewController,
                                public WebViewViewControllerDelegate,
                                public SharedViewDelegate,
                                public SharedToolDelegate {
  public:
    static constexpr double kSharedViewHeight = 50;
    static constexpr int kTipSeconds = 1;
    static constexpr const char* kNetworkError = "网络异常";
    // The chat application code that class ids of the chat carry in front.
    static constexpr const char* kChatAppCode = "1034";

    using WebViewViewController::WebViewViewController;
    explicit SharedWebViewController(std::shared_ptr<RollAdsDataDTO> dto);
    void init() override;

    // The advertisement's page (with the signed body when its monitorParam is "1"), titled with its title.
    static std::shared_ptr<SharedWebViewController> initWithInfo(std::shared_ptr<RollAdsDataDTO> dto);
    // A page of the same kind without an advertisement: no share panel.
    static std::shared_ptr<SharedWebViewController> initWithUrl_isNeedUserInfo(std::string url,
                                                                               bool isNeedUserInfo);
    static std::shared_ptr<SharedWebViewController> initWithUrl_isNeedUserInfo_param(
        std::string url, bool isNeedUserInfo, std::optional<std::string> param);

    void viewDidLoad() override;
    void configJS() override;

    // Shares the advertisement to a target of the panel.
    void sharedClickedWithType(int type) override;
    void shareToWeixinResult(const sdk::WeChatResponse& response) override;
    // Reports a share to the server ("shareClassspace").
    void shareToClass(const std::string& classId);

    const std::shared_ptr<RollAdsDataDTO>& dto() const { return dto_; }
    const std::shared_ptr<SharedView>& sharedView();
    const std::shared_ptr<SharedTool>& sharedTool();

  private:
    void showTip(const std::string& text);
    void play(const std::string& address);

    std::shared_ptr<RollAdsDataDTO> dto_;
    std::shared_ptr<SharedView> sharedView_;
    std::shared_ptr<SharedTool> sharedTool_;
};

}  // namespace lumesca
