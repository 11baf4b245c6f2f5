/*
 * Offers the app's download page to WeChat and QQ from a panel at the foot of the tab.
 * createShareView builds one button per row of a small table, and the button's tag leads through
 * shareBtnClicked to the chosen service. WeChat gets a web page message with a thumbnail and
 * answers later through onResp, whereas the QQ call gives its result at once and handleSendResult
 * reports it. The mask and panel are kept in members from the moment they are shown, because
 * cancelBtnClicked needs both to dismiss them.
 */
#include "profile/MyViewComtroller.h"

#include "campaigns/SharedTool.h"
#include "foundation/Config.h"
#include "foundation/ImageData.h"
#include "foundation/Log.h"
#include "homeschool/MessageShareSheet.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/WeChatAnswerHolder.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SharePanelFrame.h"

namespace lumesca {
namespace {

// The tag ties a button to its case in shareBtnClicked. The label is used twice, as the caption
// and as the button's accessibility text.
struct MyTabShareTarget {
    int tag;
    const char* label;
    const char* picture;
};

// Table order is the order from left to right. createShareView divides the width by a fixed 4, so
// a fifth entry would be centred at 4.5 quarters, beyond the right edge.
constexpr MyTabShareTarget kMyTabShareTargets[] = {{MyViewComtroller::kShareWeChatTag, "微信好友", "my_wx.png"},
                                                   {MyViewComtroller::kShareMomentsTag, "朋友圈", "my_wxfriend.png"},
                                                   {MyViewComtroller::kShareQQTag, "QQ好友", "my_qq.png"},
                                                   {MyViewComtroller::kShareQzoneTag, "QQ空间", "my_qzone.png"}};

void myTabShareAlert(const std::string& title, const std::string& message, const std::string& button, int tag = 0) {
    auto alert = ui::make<ui::AlertView>(title, message, button, std::vector<std::string>{});
    alert->setTag(tag);
    alert->show();
}

ui::ImagePtr myTabImageOfJpeg(const std::string& bytes) {
    // The span copies nothing: it looks straight into `bytes`, which outlives the decoding. Data
    // that cannot be decoded gives null, so callers must test the result.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    auto bitmap = img::decodeJpeg(std::span<const std::uint8_t>(data, bytes.size()));
    return bitmap ? ui::Image::withBitmap(std::make_shared<img::Bitmap>(std::move(*bitmap))) : nullptr;
}

}  // namespace

std::string MyViewComtroller::shareLink() {
    return Config::shared().downloadPage();
}

ui::ImagePtr MyViewComtroller::shareThumbnailFrom(const std::string& jpegBytes) {
    auto picture = myTabImageOfJpeg(jpegBytes);
    // The emptiness test also keeps the division below from having zero as its divisor.
    if (!picture || jpegBytes.empty()) {
        return picture;
    }
    // The ratio of the wanted size to the real one serves as the JPEG quality. A file twice as
    // large as kThumbnailSourceBytes gives 0.5; one at or under the limit gives 1 or more and is
    // returned without another encoding.
    const double factor = kThumbnailSourceBytes / static_cast<double>(jpegBytes.size());
    if (factor >= 1) {
        return picture;
    }
    const auto smaller = img::encodeJpeg(*picture->bitmap(), factor);
    // If encoding fails, the full picture is used instead of none.
    return smaller ? myTabImageOfJpeg(std::string(smaller->begin(), smaller->end())) : picture;
}

void MyViewComtroller::createShareView() {
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    const double height = screen.height();
    // The panel ends 50 points above the screen's height, and the mask reaches 50 points below the
    // panel's top edge.
    auto frame = SharePanelFrame::show(*view(), "推荐给", ui::Rect{0, 0, width, height - kSharePanelHeight},
                                       ui::Rect{0, height - 50 - kSharePanelHeight, width, kSharePanelHeight});
    shareMaskView_ = std::move(frame.mask);
    shareBtnView_ = std::move(frame.panel);

    const double quarter = width / 4;
    for (std::size_t i = 0; i < std::size(kMyTabShareTargets); ++i) {
        const auto& target = kMyTabShareTargets[i];
        // Centres each button in its quarter of the width. On a screen 320 wide the quarters are
        // 80, the centres 40, 120, 200 and 280, and the first button runs from 13.5 to 66.5.
        const double centre = quarter * (static_cast<double>(i) + 0.5);
        auto button = ui::make<ui::Button>(ui::Rect{centre - 26.5, 45, 53, 53});
        button->setImage(ui::Image::named(target.picture));
        button->setAccessibilityLabel(target.label);
        button->setTag(target.tag);
        // The capture is weak because this controller holds the panel that carries the button; a
        // strong one would close a cycle and keep them all alive.
        button->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(selfAs(this))](ui::Control& sender) {
            if (auto tab = weak.lock()) {
                tab->shareBtnClicked(sender.tag());
            }
        });
        shareBtnView_->addSubview(button);
        // Only the first caption is four Chinese characters long, so it gets 61 points where the
        // others get 53.
        const double labelWidth = i == 0 ? 61 : 53;
        auto label = ui::make<ui::Label>(ui::Rect{centre - labelWidth / 2, 110, labelWidth, 15});
        label->setText(target.label);
        label->setFont(ui::Font::system(13));
        label->setTextColor(ui::Color::hex("808080"));
        label->setTextAlignment(ui::TextAlignment::Center);
        shareBtnView_->addSubview(label);
    }

    // The button reaches down to 135 + 43 = 178 points, so kSharePanelHeight must not fall below
    // that.
    auto cancel = ui::make<ui::Button>(ui::Rect{15, 135, width - 30, 43});
    cancel->setTitle("取消");
    cancel->setTitleColor(ui::Color::darkGray());
    cancel->titleLabel()->setFont(ui::Font::system(18));
    cancel->setBackgroundImage(ui::Image::named("cancelbtnback.png"));
    cancel->setCornerRadius(5);
    cancel->setBorderWidth(1);
    cancel->setBorderColor(ui::Color::hex("E5E5E5"));
    cancel->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(selfAs(this))](ui::Control&) {
        if (auto tab = weak.lock()) {
            tab->cancelBtnClicked();
        }
    });
    shareBtnView_->addSubview(cancel);
}

void MyViewComtroller::shareBtnClicked(int tag) {
    switch (tag) {
        case kShareWeChatTag:
            shareToWeChat();
            break;
        case kShareMomentsTag:
            shareToWXFriend();
            break;
        case kShareQQTag:
            shareToQQ();
            break;
        case kShareQzoneTag:
            shareToQzone();
            break;
        default:
            break;
    }
}

void MyViewComtroller::cancelBtnClicked() {
    SharePanelFrame::dismiss(shareMaskView_, shareBtnView_);
}

void MyViewComtroller::shareToWeixinScene(sdk::WeChatScene scene) {
    // Set before the request goes out, so that WeChat's answer to it finds its way to this tab's
    // onResp.
    routeWeChatAnswerTo(std::weak_ptr<sdk::WeChatDelegate>(selfAs(this)));
    sdk::WeChatSendMessageRequest request;
    request.bText = false;
    request.scene = scene;
    request.message.title = kShareTitle;
    request.message.description = kShareDescription;
    const auto path = os::Bundle::main().resourcePath("headPic", "jpg");
    const auto bytes = path ? os::readFile(*path) : std::nullopt;
    // A missing file is only logged; the share goes on with empty bytes in the picture's place.
    if (!bytes) {
        LOG_ERROR("the resource headPic.jpg is missing");
    }
    request.message.thumbImage = shareThumbnailFrom(bytes.value_or(""));
    // The message carries the thumbnail as raw bytes too, so the picture is encoded once more,
    // this time with kThumbnailMaxBytes passed along.
    const auto thumbData = ImageData::dataRepresentation(request.message.thumbImage, kThumbnailMaxBytes);
    request.message.thumbData.assign(thumbData.begin(), thumbData.end());
    request.message.mediaObject = sdk::WeChatWebPageObject{shareLink()};
    // Tells only of a request that could not be sent. How a sent one ended is reported through
    // onResp.
    if (!sdk::WeChatApi::shared().sendReq(request)) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("分享失败", view(), 1);
    }
}

void MyViewComtroller::shareToQQTarget(sdk::QQTarget target) {
    const std::string link = shareLink();
    LOG_INFO("QQ分享:url:{},title:{},description:{},imageUrl:{}", link, kShareTitle, kShareDescription, "");
    // Checked before the request is built, since the shared news item is nothing without its link.
    if (link.empty()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("分享失败", view(), 1);
        return;
    }
    const sdk::QQSendRequest request{sdk::QQNewsObject{link, kShareTitle, kShareDescription, "", ""}};
    auto& qq = sdk::QQApi::shared();
    // Any target other than QQ goes to QZone.
    handleSendResult(target == sdk::QQTarget::QQ ? qq.sendReq(request) : qq.sendReqToQZone(request));
}

void MyViewComtroller::handleSendResult(sdk::QQSendResult result) {
    // SharedTool decides which results deserve a message; one without a text passes silently.
    if (const auto text = SharedTool::handleSendResult(result)) {
        myTabShareAlert("Error", *text, "取消");
    }
}

void MyViewComtroller::onResp(const sdk::WeChatResponse& response) {
    // A successful share and answers of other kinds show nothing, so the alert below appears for
    // failed sends only.
    if (response.kind != sdk::WeChatResponse::Kind::SendMessage || response.errCode == sdk::kWeChatSuccess) {
        return;
    }
    // Codes that have no text of their own fall back to the general failure message.
    myTabShareAlert("发送媒体消息结果", MessageShareSheet::weChatResultText(response.errCode).value_or("分享失败，请稍后再试"), "OK");
}

// Handles requests that WeChat starts itself. Each known kind is only shown to the user in an
// alert, and Other is ignored.
void MyViewComtroller::onReq(const sdk::WeChatRequest& request) {
    switch (request.kind) {
        case sdk::WeChatRequest::Kind::GetMessage:
            // Tag 1000 sets this alert apart from the rest here, which keep the default 0.
            myTabShareAlert("微信请求App提供内容",
                            "微信请求App提供内容，App要调用sendResp:GetMessageFromWXResp返回给微信", "OK", 1000);
            break;
        case sdk::WeChatRequest::Kind::ShowMessage: {
            const auto& message = request.message;
            // The thumbnail is given by its size, not drawn: one of 2048 bytes adds "缩略图:2048
            // bytes".
            const std::string text = "标题：" + message.title + " \n内容：" + message.description + " \n附带信息：" +
                                     message.mediaExtInfo() + " \n缩略图:" +
                                     std::to_string(message.thumbData.size()) + " bytes\n\n";
            myTabShareAlert("微信请求App显示内容", text, "OK");
            break;
        }
        case sdk::WeChatRequest::Kind::Launch:
            myTabShareAlert("从微信启动", "这是从微信启动的消息", "OK");
            break;
        case sdk::WeChatRequest::Kind::Other:
            break;
    }
}

}  // namespace lumesca
