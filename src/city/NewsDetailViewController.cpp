/*
 * Shows one article's web page and lets the reader share it to WeChat or QQ. initWithInfo stores
 * the article and starts the load; when the page has loaded, didFinishLoad fits the views to its
 * height and adds the share bar, whose buttons reach shareClicked. A QQ share is counted as soon
 * as the send call reports success, while a WeChat share is counted only when its answer arrives
 * in onResp. Until then weChatShareOut_ remembers which kind of share is waiting.
 */
#include "city/NewsDetailViewController.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "api/ApiEndpoints.h"
#include "api/HttpConnctionManager.h"
#include "city/CityShareAlerts.h"
#include "city/CityShareThumbnail.h"
#include "foundation/IntegerText.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "screens/NewsDetailSharedResponder.h"
#include "screens/WeChatAnswerHolder.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(NewsDetailViewController)

namespace {

// WeChat's return reaches the shared page from launch on, whenever no share screen took it.
[[maybe_unused]] const bool newsDetailResponderInstalled = [] {
    // Runs during static initialisation, so it hands over a function instead of the page: this
    // initialiser itself builds no screen, and the page is made when the function is first called.
    NewsDetailSharedResponder::install([]() -> std::shared_ptr<sdk::WeChatDelegate> {
        return NewsDetailViewController::sharedInstance();
    });
    return true;
}();

struct NewsDetailShareButton {
    int tag;
    const char* image;
    const char* selectedImage;
    const char* spokenName;
};

// The order here is the order on the bar from left to right, and each tag needs its case in
// shareClicked.
constexpr NewsDetailShareButton kNewsDetailShareButtons[] = {
    {NewsDetailViewController::kWeChatTag, "weixin", "weixin_selected.png", "微信好友"},
    {NewsDetailViewController::kMomentsTag, "weixin_friend", "weixin_friend_selected.png", "朋友圈"},
    {NewsDetailViewController::kQQTag, "qq@2x", "qq_selected.png", "QQ好友"},
    {NewsDetailViewController::kQZoneTag, "qq_zone@2x", "zone_selected.png", "QQ空间"},
};

}  // namespace

std::shared_ptr<NewsDetailViewController> NewsDetailViewController::sharedInstance() {
    // The centre the page stops observing when it goes must outlive it, so it is made first.
    static auto& center = os::NotificationCenter::defaultCenter();
    // Made on the first call and returned by every later one. It starts without an article, so
    // code it reaches, such as countShare, has to cope with an empty dicInfo_.
    static const auto instance = ui::make<NewsDetailViewController>();
    (void)center;
    return instance;
}

void NewsDetailViewController::init() {
    BaseViewController::init();
    setTitle(kTitle);
}

// Builds the link given to other people, so it carries the user type but no user id; pageUrl adds
// the id for the reader's own view. Article 42 with user type 1 ends in "?aid=42&usertype=1".
std::string NewsDetailViewController::sharedUrl(const std::string& itemId) {
    return ApiEndpoints::gatewayHost("Tarnwell/api/client/h5detailview") + "?aid=" + itemId +
           "&usertype=" + LoginUserUtil::userType();
}

std::string NewsDetailViewController::pageUrl(const std::string& itemId) {
    return sharedUrl(itemId) + "&userid=" + LoginUserUtil::userId();
}

// Works before or after the view is loaded: a loaded view gets the scroll view at once, otherwise
// viewDidLoad attaches it. The delegate is set before the request starts, so that didFinishLoad is
// reported to this page.
void NewsDetailViewController::initWithInfo(const InfoItem& item) {
    dicInfo_ = item;
    const auto& screen = ui::Screen::main();
    detailScrv_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    viewDetail_ = ui::make<ui::WebView>(ui::Rect{0, 0, screen.width(), screen.height() - kNavigationBarHeight});
    // The outer scroll view does the scrolling, moving the web view as one tall block, so the web
    // view's own scrolling is off.
    viewDetail_->scrollView()->setScrollEnabled(false);
    viewDetail_->scrollView()->setBounces(false);
    viewDetail_->scrollView()->setShowsHorizontalScrollIndicator(false);
    viewDetail_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs(this)));
    detailScrv_->addSubview(viewDetail_);
    viewDetail_->loadRequest(ui::URLRequest{pageUrl(item.itemId)});
    QQauth_ = std::make_shared<sdk::TencentAuthorization>(
        kQQAppId, std::weak_ptr<sdk::TencentSessionDelegate>(selfAs(this)));
    if (isViewLoaded()) {
        view()->addSubview(detailScrv_);
    }
}

void NewsDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    if (detailScrv_) {
        view()->addSubview(detailScrv_);
    }
}

void NewsDetailViewController::didFinishLoad(ui::WebView& webView) {
    const auto& screen = ui::Screen::main();
    // Takes the document's height from the page itself, which is possible only after loading. An
    // offsetHeight of 1200 makes the web view 1220 high and, with its top at 0, the scrollable
    // content 1240.
    const double pageHeight =
        saturatingInt32Value(webView.stringByEvaluatingJavaScript("document.body.offsetHeight")) + 20;
    ui::Rect frame = webView.frame();
    frame.size.height = pageHeight;
    webView.setFrame(frame);
    detailScrv_->setFrame({0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    detailScrv_->setContentSize({screen.width(), frame.origin.y + frame.size.height + 20});
    // A later load reuses the bar, so its buttons are not added twice.
    if (!shareView_) {
        createShareView();
    }
    shareView_->setFrame({0, screen.height() - kShareBarHeight, screen.width(), kShareBarHeight});
}

void NewsDetailViewController::createShareView() {
    const auto& screen = ui::Screen::main();
    shareView_ = ui::make<ui::ImageView>(ui::Rect{0, screen.height() - kShareBarHeight, screen.width(), kShareBarHeight});
    shareView_->setBackgroundPattern(ui::Image::named("sharebgview.png"));
    // As in UIKit, an image view ignores touches by default, and the buttons inside it would get
    // none.
    shareView_->setUserInteractionEnabled(true);
    auto label = ui::make<ui::Label>(ui::Rect{10, 6, 50, 38});
    label->setText("分享: ");
    label->setFont(ui::Font::system(15));
    label->setTextColor(ui::Color::hex("#6D726E"));
    shareView_->addSubview(label);
    double x = 60;
    for (const auto& entry : kNewsDetailShareButtons) {
        auto button = ui::make<ui::Button>(ui::Rect{x, 6, 38, 38});
        button->setTag(entry.tag);
        button->setImage(ui::Image::named(entry.image));
        button->setImage(ui::Image::named(entry.selectedImage), ui::ControlState::Selected);
        button->setAccessibilityLabel(entry.spokenName);
        button->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<NewsDetailViewController>(selfAs(this))](ui::Control& sender) {
                              if (const auto page = weak.lock()) {
                                  page->shareClicked(sender);
                              }
                          });
        shareView_->addSubview(button);
        // Each button is 38 wide with a gap of 20, so the four start at 60, 118, 176 and 234.
        x += 58;
    }
    view()->addSubview(shareView_);
}

// ---- Sharing ----

void NewsDetailViewController::shareClicked(ui::Control& sender) {
    switch (sender.tag()) {
        case kWeChatTag:
            shareToWechat();
            break;
        case kMomentsTag:
            shareToQuanzi();
            break;
        case kQQTag:
            shareToQQFriends();
            break;
        case kQZoneTag:
            shareToQQZone();
            break;
        default:
            break;
    }
}

void NewsDetailViewController::shareToWechat() {
    shareToWeixinScene(sdk::WeChatScene::Session, "wx");
}

void NewsDetailViewController::shareToQuanzi() {
    shareToWeixinScene(sdk::WeChatScene::Timeline, "wx_friend");
}

void NewsDetailViewController::shareToQQFriends() {
    shareToQQTarget(sdk::QQTarget::QQ, "qq");
}

void NewsDetailViewController::shareToQQZone() {
    shareToQQTarget(sdk::QQTarget::QZone, "qqzone");
}

void NewsDetailViewController::shareToWeixinScene(sdk::WeChatScene scene, const std::string& type) {
    // The route is set before anything is sent, so that WeChat's answer finds this page and not
    // the shared one.
    routeWeChatAnswerTo(std::weak_ptr<sdk::WeChatDelegate>(selfAs(this)));
    const InfoItem item = dicInfo_.value_or(InfoItem{});
    // The send waits for the thumbnail. The callback holds a copy of the article, so title, link
    // and picture belong together, and a weak pointer, so a page closed meanwhile sends nothing.
    CityShareThumbnail::fetch(item.iconUrl, [weak = std::weak_ptr<NewsDetailViewController>(selfAs(this)), item,
                                             scene, type](CityShareThumbnail::Thumbnail thumbnail) {
        const auto page = weak.lock();
        if (!page) {
            return;
        }
        sdk::WeChatSendMessageRequest request;
        request.bText = false;
        request.scene = scene;
        request.message.title = item.itemTitle;
        request.message.description = item.itemTitle;
        request.message.thumbImage = thumbnail.image;
        request.message.thumbData = std::move(thumbnail.data);
        request.message.mediaObject = sdk::WeChatWebPageObject{sharedUrl(item.itemId)};
        page->shareType_ = type;
        if (!sdk::WeChatApi::shared().sendReq(request)) {
            // No answer is expected for a refused send, so no share may stay marked as waiting;
            // otherwise a later answer could be counted for it.
            page->weChatShareOut_.reset();
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kShareFailed, page->view(), 1);
            return;
        }
        page->weChatShareOut_ = type;
    });
}

void NewsDetailViewController::shareToQQTarget(sdk::QQTarget target, const std::string& type) {
    const InfoItem item = dicInfo_.value_or(InfoItem{});
    const std::string url = dicInfo_ ? sharedUrl(item.itemId) : std::string();
    // The link is empty only when there is no article; without an article or a title the tip is
    // shown and nothing reaches QQ.
    if (url.empty() || item.itemTitle.empty()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kShareFailed, view(), 1);
        return;
    }
    const sdk::QQSendRequest request{sdk::QQNewsObject{url, item.itemTitle, item.itemTitle, item.iconUrl, ""}};
    // Set before the send because handleSendResult, called with the result on the next lines,
    // counts the share under this type.
    shareType_ = type;
    auto& qq = sdk::QQApi::shared();
    handleSendResult(target == sdk::QQTarget::QQ ? qq.sendReq(request) : qq.sendReqToQZone(request));
}

void NewsDetailViewController::handleSendResult(sdk::QQSendResult result) {
    // 7 is QQ's answer for a message handed to it from the app's sandbox, which reaches QQ as well.
    constexpr int kNewsDetailQQSentFromSandbox = 7;
    if (result == sdk::kQQSent || static_cast<int>(result) == kNewsDetailQQSentFromSandbox) {
        countShare(shareType_);
        return;
    }
    CityShareAlerts::showQQResult(result);
}

void NewsDetailViewController::onResp(const sdk::WeChatResponse& response) {
    if (response.kind != sdk::WeChatResponse::Kind::SendMessage) {
        return;
    }
    // Takes the waiting share and clears it in one step, before the answer is judged, so one send
    // is counted at most once: after "wx" is taken, a second answer finds nothing and is only
    // logged. When showWeChatResponse returns true, the share is dropped uncounted.
    const auto sent = std::exchange(weChatShareOut_, std::nullopt);
    if (CityShareAlerts::showWeChatResponse(response, std::weak_ptr<ui::AlertDelegate>(selfAs(this)))) {
        return;
    }
    if (sent) {
        countShare(*sent);
    } else {
        LOG_INFO("a WeChat send response for no share of this page is not counted");
    }
}

void NewsDetailViewController::onReq(const sdk::WeChatRequest& request) {
    CityShareAlerts::showWeChatRequest(request, std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
}

// The count is sent once and its outcome only logged, so a failed count is neither retried nor
// shown to the reader.
void NewsDetailViewController::countShare(const std::string& type) {
    if (!dicInfo_) {
        LOG_INFO("no article to count a share of");
        return;
    }
    HttpConnctionManager::sharedInstance()
        .recordCountWithType_shareType_Title_Article_Id_UserId_UserType_successedBlock_failedBolck(
            kRecordCountType, type, dicInfo_->itemTitle, dicInfo_->itemId, LoginUserUtil::userId(),
            LoginUserUtil::userType(), [](const nlohmann::json&) { LOG_INFO("分享成功"); },
            [](const ApiOperationPtr&, const ApiError&) { LOG_INFO("分享失败"); });
}

}  // namespace lumesca
