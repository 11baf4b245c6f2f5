/*
 * Shows one address in a web view and lets a script on the page open a native share panel. The
 * static push methods fill in the properties before the push, since viewDidLoad reads them for the
 * title and the first load. Each load start schedules the script function; calling it builds the
 * panel, whose buttons are told apart by tag and lead to WeChat or QQ. A WeChat answer comes back
 * later through onResp, whereas QQ returns its result from the send call itself. Callbacks hold
 * the page weakly, so a closed page is not kept alive by them.
 */
#include "city/LocalCityDetailView.h"

#include "city/CityShareAlerts.h"
#include "city/CityShareThumbnail.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/WeChatAnswerHolder.h"
#include "screens/WebViewViewController.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SharePanelFrame.h"

namespace lumesca {
namespace {

// One button of the share panel. The tag is what shareBtnClicked switches on, and the caption
// serves both as the label under the button and as its accessibility text.
struct CityDetailShareTarget {
    int tag;
    const char* picture;
    const char* caption;
};

// Listed in the order shown, left to right. The spacing in createShareView is worked out for three
// entries, so a fourth needs new numbers there and a new case in shareBtnClicked.
constexpr CityDetailShareTarget kCityDetailShareTargets[] = {
    {LocalCityDetailView::kWeChatTag, "wechat.png", "微信"},
    {LocalCityDetailView::kMomentsTag, "circle.png", "朋友圈"},
    {LocalCityDetailView::kQQTag, "qq.png", "QQ"},
};

}  // namespace

// Without a navigation controller nothing is shown and the new page is simply released.
void LocalCityDetailView::pushFor(ui::ViewController& from, CityChannel::DetailKind kind,
                                  const nlohmann::json& record) {
    auto page = ui::make<LocalCityDetailView>();
    page->detailUrl = CityChannel::detailUrlOfRecord(kind, record);
    // A copy, so the page keeps its record even if the list it came from is reloaded.
    page->detailDict = record;
    page->isAds = false;
    page->detailType = CityChannel::detailType(kind);
    LOG_DEBUG("the detail page {}", page->detailUrl);
    if (const auto navigation = from.navigationController()) {
        navigation->pushViewController(page, true);
    }
}

// Leaves detailDict unset, which makes itemName return an empty string for an ad.
void LocalCityDetailView::pushForAd(ui::ViewController& from, const std::string& address, const std::string& title) {
    auto page = ui::make<LocalCityDetailView>();
    page->detailUrl = address;
    page->isAds = true;
    page->detailType = title;
    if (const auto navigation = from.navigationController()) {
        navigation->pushViewController(page, true);
    }
}

void LocalCityDetailView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // An ad shows its title as it is, while an item adds a suffix to its type: "活动" becomes
    // "活动详情".
    setTitle(isAds ? detailType : detailType + "详情");
    // The page owns the authorization object and is given to it only as a weak delegate, so the
    // two do not keep each other alive.
    QQauth_ = std::make_shared<sdk::TencentAuthorization>(
        kQQAppId, std::weak_ptr<sdk::TencentSessionDelegate>(selfAs(this)));
    createWebVeiw();
}

void LocalCityDetailView::createWebVeiw() {
    const auto& screen = ui::Screen::main();
    webView_ = ui::make<ui::WebView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    // The delegate is set before loadRequest, so that the first load also passes through
    // shouldStartLoad and gets the script function scheduled.
    webView_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs(this)));
    webView_->setUserInteractionEnabled(true);
    view()->addSubview(webView_);
    webView_->loadRequest(ui::URLRequest{detailUrl});
}

// Lets every navigation go ahead and uses the call only as a signal that a load is starting. Each
// call schedules its own configJSContext after kConfigDelay, so following a link inside the page
// sets the function up again.
bool LocalCityDetailView::shouldStartLoad(ui::WebView&, const ui::URLRequest&, ui::WebNavigationType) {
    os::dispatch_after(kConfigDelay, [weak = std::weak_ptr<LocalCityDetailView>(selfAs(this))] {
        if (const auto page = weak.lock()) {
            page->configJSContext();
        }
    });
    return true;
}

// The script's arguments are ignored, as the share is built from the page's own properties. The
// capture is weak because the page owns the web view that will hold this callback.
void LocalCityDetailView::configJSContext() {
    WebViewViewController::setAppScriptFunction(
        webView_, kScriptFunction, [weak = std::weak_ptr<LocalCityDetailView>(selfAs(this))](const auto&) {
            if (const auto page = weak.lock()) {
                page->createShareView();
            }
        });
}

// ---- Share panel ----

void LocalCityDetailView::createShareView() {
    // A script may call the function repeatedly, and while a panel is held a further call does
    // nothing, so panels do not stack.
    if (shareBtnView_) {
        return;
    }
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    const double height = screen.height();
    // The mask takes the screen above the panel and the panel the bottom kPanelHeight points. On a
    // screen 667 high the mask covers 0 to 487 and the panel 487 to 667.
    auto frame = SharePanelFrame::show(*view(), "分享到", ui::Rect{0, 0, width, height - kPanelHeight},
                                       ui::Rect{0, height - kPanelHeight, width, kPanelHeight});
    shareMaskView_ = std::move(frame.mask);
    shareBtnView_ = std::move(frame.panel);

    // 243 is three 61-point buttons plus a 30-point margin on each side, and what remains is split
    // into two gaps. At a width of 375 the step is 66 + 61 = 127, which puts the buttons at 30,
    // 157 and 284, the last ending 30 from the edge.
    const double step = (width - 243) / 2 + 61;
    for (std::size_t i = 0; i < std::size(kCityDetailShareTargets); ++i) {
        const auto& target = kCityDetailShareTargets[i];
        const double x = 30 + static_cast<double>(i) * step;
        auto button = ui::make<ui::Button>(ui::Rect{x, 45, 61, 61});
        button->setImage(ui::Image::named(target.picture));
        button->setAccessibilityLabel(target.caption);
        button->setTag(target.tag);
        button->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<LocalCityDetailView>(selfAs(this))](ui::Control& sender) {
                              if (const auto page = weak.lock()) {
                                  page->shareBtnClicked(sender);
                              }
                          });
        shareBtnView_->addSubview(button);
        auto caption = ui::make<ui::Label>(ui::Rect{x, 110, 61, 15});
        caption->setText(target.caption);
        caption->setTextColor(ui::Color::lightGray());
        caption->setFont(ui::Font::system(13));
        caption->setTextAlignment(ui::TextAlignment::Center);
        shareBtnView_->addSubview(caption);
    }

    // Captions end at 125 and this button spans 135 to 175, which just fits the 180-point panel.
    auto cancel = ui::make<ui::Button>(ui::Rect{10, 135, width - 20, 40});
    cancel->setTitle("取消");
    cancel->setTitleColor(ui::Color::darkGray());
    cancel->titleLabel()->setFont(ui::Font::system(13));
    cancel->setBackgroundColor(ui::Color::rgb(243, 246, 246));
    cancel->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr<LocalCityDetailView>(selfAs(this))](ui::Control& sender) {
                          if (const auto page = weak.lock()) {
                              page->cancelBtnClicked(sender);
                          }
                      });
    shareBtnView_->addSubview(cancel);
}

// Starting a share leaves the panel up; cancelBtnClicked is what dismisses it. An unknown tag is
// ignored.
void LocalCityDetailView::shareBtnClicked(ui::Control& sender) {
    switch (sender.tag()) {
        case kWeChatTag:
            shareToWechat();
            break;
        case kMomentsTag:
            shareToWechatCircle();
            break;
        case kQQTag:
            shareToQQ();
            break;
        default:
            break;
    }
}

void LocalCityDetailView::cancelBtnClicked(ui::Control&) {
    SharePanelFrame::dismiss(shareMaskView_, shareBtnView_);
}

// ---- Shares ----

std::string LocalCityDetailView::itemName() const {
    return detailDict ? stringForKey(*detailDict, "name") : std::string();
}

void LocalCityDetailView::shareToWechat() {
    shareToWeixinScene(sdk::WeChatScene::Session);
}

void LocalCityDetailView::shareToWechatCircle() {
    shareToWeixinScene(sdk::WeChatScene::Timeline);
}

// Serves both WeChat targets, which differ only in the scene. The item's name is used as title and
// description alike.
void LocalCityDetailView::shareToWeixinScene(sdk::WeChatScene scene) {
    // Must come before sendReq, so that WeChat's answer to this share is directed to this page's
    // onResp.
    routeWeChatAnswerTo(std::weak_ptr<sdk::WeChatDelegate>(selfAs(this)));
    sdk::WeChatSendMessageRequest request;
    request.bText = false;
    request.scene = scene;
    request.message.title = itemName();
    request.message.description = itemName();
    auto thumbnail = CityShareThumbnail::resourceThumbnail();
    request.message.thumbImage = thumbnail.image;
    request.message.thumbData = std::move(thumbnail.data);
    request.message.mediaObject = sdk::WeChatWebPageObject{detailUrl};
    // A false result means the request was not sent, so no answer will follow and the tip is shown
    // here.
    if (!sdk::WeChatApi::shared().sendReq(request)) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kShareFailed, view(), 1);
    }
}

void LocalCityDetailView::shareToQQ() {
    const std::string name = itemName();
    LOG_INFO("QQ分享:url:{},title:{},description:{},imageUrl:{}", detailUrl, name, name, "");
    // Both a link and a name are required. An ad has no record and hence no name, so sharing one
    // to QQ ends here with the failure tip.
    if (detailUrl.empty() || name.empty()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kShareFailed, view(), 1);
        return;
    }
    const sdk::QQSendRequest request{sdk::QQNewsObject{detailUrl, name, name, "", ""}};
    handleSendResult(sdk::QQApi::shared().sendReq(request));
}

void LocalCityDetailView::handleSendResult(sdk::QQSendResult result) {
    CityShareAlerts::showQQResult(result);
}

// The alert gets this page as a weak delegate and may therefore outlast it.
void LocalCityDetailView::onResp(const sdk::WeChatResponse& response) {
    CityShareAlerts::showWeChatResponse(response, std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
}

void LocalCityDetailView::onReq(const sdk::WeChatRequest& request) {
    CityShareAlerts::showWeChatRequest(request, std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
}

}  // namespace lumesca
