#pragma once

#include <memory>
#include <optional>
#include <string>

#include "city/CityScreenEntry.h"
#include "foundation/InfoItem.h"
#include "platform/sdk/QQMessages.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/sdk/WeChatMessages.h"
#include "platform/ui/Alert.h"
#include "platform/ui/WebView.h"
#include "screens/BaseViewController.h"

namespace ui {
class Control;
class ImageView;
class ScrollView;
}  // namespace ui

namespace lumesca {

// One featured-news article ("资讯详情"): the server's article page in a web view that grows to the
// page's height inside a scroll view, and a share bar for a WeChat chat, WeChat moments, QQ and QZone.
// A share is counted on the server ("recordCount" type "2") only once it is known to have gone out: a
// WeChat send response with code 0 to a share this page sent, or QQ's result 0 or 7. The WeChat thumbnail
// is fetched without holding up the main loop before the message goes out.
//
// sharedInstance is the page WeChat's return reaches when no share screen took it; it holds no article,
// so it only reports and counts nothing. Main thread only.
class NewsDetailViewController : public BaseViewController,
                                 public CityScreenEntry,
                                 public ui::WebViewDelegate,
                                 public ui::AlertDelegate,
                                 public sdk::WeChatDelegate,
                                 public sdk::TencentSessionDelegate {
  public:
    static constexpr const char* kTitle = "资讯详情";
    static constexpr const char* kQQAppId = "1100739846";
    static constexpr const char* kShareFailed = "分享失败";
    static constexpr const char* kRecordCountType = "2";
    static constexpr int kWeChatTag = 1000;
    static constexpr int kMomentsTag = 1001;
    static constexpr int kQQTag = 1002;
    static constexpr int kQZoneTag = 1003;
    static constexpr double kShareBarHeight = 50;

    static std::shared_ptr<NewsDetailViewController> sharedInstance();

    void init() override;
    void viewDidLoad() override;
    // Keeps the article and loads its page.
    void initWithInfo(const InfoItem& item) override;

    // "<gateway>/Tarnwell/api/client/h5detailview?aid=..&usertype=..&userid=..": the page shown.
    static std::string pageUrl(const std::string& itemId);
    // The same without the user id: the address shared.
    static std::string sharedUrl(const std::string& itemId);

    void didFinishLoad(ui::WebView& webView) override;

    void shareClicked(ui::Control& sender);
    void shareToWechat();
    void shareToQuanzi();
    void shareToQQFriends();
    void shareToQQZone();
    void handleSendResult(sdk::QQSendResult result);
    void onReq(const sdk::WeChatRequest& request) override;
    void onResp(const sdk::WeChatResponse& response) override;

    const std::optional<InfoItem>& dicInfo() const { return dicInfo_; }
    const std::string& shareType() const { return shareType_; }
    const std::shared_ptr<ui::WebView>& viewDetail() const { return viewDetail_; }
    const std::shared_ptr<ui::ScrollView>& detailScrv() const { return detailScrv_; }
    const std::shared_ptr<ui::ImageView>& shareView() const { return shareView_; }
    const std::shared_ptr<sdk::TencentAuthorization>& QQauth() const { return QQauth_; }

  private:
    void createShareView();
    void shareToWeixinScene(sdk::WeChatScene scene, const std::string& type);
    void shareToQQTarget(sdk::QQTarget target, const std::string& type);
    void countShare(const std::string& type);

    std::optional<InfoItem> dicInfo_;
    std::string shareType_;
    // The target of this page's WeChat send whose response is awaited.
    std::optional<std::string> weChatShareOut_;
    std::shared_ptr<ui::WebView> viewDetail_;
    std::shared_ptr<ui::ScrollView> detailScrv_;
    std::shared_ptr<ui::ImageView> shareView_;
    std::shared_ptr<sdk::TencentAuthorization> QQauth_;
};

}  // namespace lumesca
