#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "city/CityChannel.h"
#include "platform/sdk/QQMessages.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/sdk/WeChatMessages.h"
#include "platform/ui/Alert.h"
#include "platform/ui/WebView.h"
#include "screens/BaseViewController.h"

namespace ui {
class Control;
class ImageView;
}  // namespace ui

namespace lumesca {

// The web page of one city-channel item (news, activity, resource) or rolling ad, below the screen's own
// bar. A page of the app's own servers may call the script function "shareCityChannelInfo", which opens a
// share panel for a WeChat chat, WeChat moments and QQ; the item goes out as a link to the same address,
// titled with its name. The function is put into each page 0.8 s after its load starts, only on pages of
// the app's hosts, and refuses calls once a page of another host shows. Set the properties, then push.
// Main thread only.
class LocalCityDetailView : public BaseViewController,
                            public ui::WebViewDelegate,
                            public ui::AlertDelegate,
                            public sdk::WeChatDelegate,
                            public sdk::TencentSessionDelegate {
  public:
    static constexpr const char* kScriptFunction = "shareCityChannelInfo";
    static constexpr const char* kQQAppId = "1100739846";
    static constexpr const char* kShareFailed = "分享失败";
    static constexpr double kConfigDelay = 0.8;
    static constexpr double kPanelHeight = 180;
    static constexpr int kWeChatTag = 201;
    static constexpr int kMomentsTag = 202;
    static constexpr int kQQTag = 203;

    // Pushes, animated, the page of an item record of that kind onto `from`'s stack.
    static void pushFor(ui::ViewController& from, CityChannel::DetailKind kind, const nlohmann::json& record);
    // Pushes the page of a rolling ad: its own address, its title as the page's.
    static void pushForAd(ui::ViewController& from, const std::string& address, const std::string& title);

    void viewDidLoad() override;

    // The address loaded and shared.
    std::string detailUrl;
    // The item's raw record; its "name" titles the share. None for an ad.
    std::optional<nlohmann::json> detailDict;
    bool isAds = false;
    // An ad's title, else "资讯", "活动" or "资源".
    std::string detailType;

    bool shouldStartLoad(ui::WebView& webView, const ui::URLRequest& request,
                         ui::WebNavigationType navigationType) override;
    // Puts the share function into the page shown, when it is one of the app's.
    void configJSContext();
    void createShareView();
    void shareBtnClicked(ui::Control& sender);
    void cancelBtnClicked(ui::Control& sender);
    void shareToWechat();
    void shareToWechatCircle();
    void shareToQQ();
    void handleSendResult(sdk::QQSendResult result);
    void onReq(const sdk::WeChatRequest& request) override;
    void onResp(const sdk::WeChatResponse& response) override;

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::View>& shareMaskView() const { return shareMaskView_; }
    const std::shared_ptr<ui::ImageView>& shareBtnView() const { return shareBtnView_; }
    const std::shared_ptr<sdk::TencentAuthorization>& QQauth() const { return QQauth_; }

  private:
    void createWebVeiw();
    void shareToWeixinScene(sdk::WeChatScene scene);
    std::string itemName() const;

    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::View> shareMaskView_;
    std::shared_ptr<ui::ImageView> shareBtnView_;
    std::shared_ptr<sdk::TencentAuthorization> QQauth_;
};

}  // namespace lumesca
