/*
 * Shares a topic post to WeChat or QQ from a panel at the foot of the screen and reports how it
 * went. The button tags choose the path in shareBtnClicked: both WeChat choices meet in
 * shareToWechatScene, which differs only by scene, while QQ has its own method. Each message is a
 * web page made from the stored post's name and address, read through detailText. QQ's result
 * comes straight from the send call, but WeChat's arrives later in onResp, so the answer route
 * must be claimed before sending.
 */
#include <string>

#include "campaigns/SharedTool.h"
#include "circles/PostDetailViewController.h"
#include "foundation/Log.h"
#include "homeschool/MessageShareSheet.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/WeChatAnswerHolder.h"

namespace lumesca {
namespace {

// Sets both the panel's height and where the mask above it ends, so the two meet without
// overlapping. The cancel button, 40 high at 135, ends 5 points above the lower edge.
constexpr double kPostSharePanelHeight = 180;

struct PostShareChannel {
    const char* image;
    const char* caption;
};
// The order matters: a channel's index is added to kFirstShareTag to make its tag, and
// shareBtnClicked picks the action from that tag. Moving an entry means changing the switch too,
// and the loop that builds the buttons counts to a fixed 3.
constexpr PostShareChannel kPostShareChannels[] = {{"wechat.png", "微信"}, {"circle.png", "朋友圈"}, {"qq.png", "QQ"}};

void postShareAlert(const std::string& title, const std::string& message, int tag = 0) {
    auto alert = ui::make<ui::AlertView>(title, message, "OK", std::vector<std::string>{});
    alert->setTag(tag);
    alert->show();
}

}  // namespace

void PostDetailViewController::shareButtonClicked() {
    createShareView();
}

// Any earlier mask and panel are taken off first, so a second tap on share replaces them instead
// of stacking another pair. Choosing a channel doesn't close the panel here; cancelBtnClicked
// does.
void PostDetailViewController::createShareView() {
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    const double height = screen.height();
    if (shareMaskView_) {
        shareMaskView_->removeFromSuperview();
    }
    if (shareBtnView_) {
        shareBtnView_->removeFromSuperview();
    }
    shareMaskView_ = ui::make<ui::ImageView>(ui::Rect{0, 0, width, height - kPostSharePanelHeight});
    shareMaskView_->setBackgroundColor(ui::Color::black());
    shareMaskView_->setAlpha(0.3);
    // With interaction on, the mask takes the touches that would otherwise reach the post behind
    // it. No action is attached to it, so tapping it doesn't close the panel.
    shareMaskView_->setUserInteractionEnabled(true);
    view()->addSubview(shareMaskView_);

    shareBtnView_ = ui::make<ui::ImageView>(ui::Rect{0, height - kPostSharePanelHeight, width, kPostSharePanelHeight});
    shareBtnView_->setBackgroundColor(ui::Color::white());
    shareBtnView_->setUserInteractionEnabled(true);
    const double side = (width - 135) / 2;
    auto title = ui::make<ui::Label>(ui::Rect{side, 0, 135, 40});
    title->setText("分享到");
    title->setTextColor(ui::Color::black());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setFont(ui::Font::system(13));
    shareBtnView_->addSubview(title);
    for (const double x : {0.0, width - side}) {
        auto rule = ui::make<ui::View>(ui::Rect{x, 20, x == 0 ? side : width - side, 1});
        rule->setBackgroundColor(ui::Color::rgb(232, 236, 240));
        shareBtnView_->addSubview(rule);
    }
    // The controller holds the panel, and the panel holds these handlers, so a strong pointer here
    // would keep all of them alive.
    const std::weak_ptr<PostDetailViewController> weak = selfAs(this);
    for (int i = 0; i < 3; ++i) {
        // Spreads three 61-point buttons with 30 points at each edge; 243 is 3 × 61 + 2 × 30, and
        // half of what remains goes between neighbours. On a 375-point screen the step is 66 + 61
        // = 127, giving 30, 157 and 284, and the last button ends at 345.
        const double x = 30 + i * ((width - 243) / 2 + 61);
        auto channel = ui::make<ui::Button>(ui::Rect{x, 45, 61, 61});
        channel->setBackgroundImage(ui::Image::named(kPostShareChannels[i].image));
        // The button itself carries only a picture, so the caption is also given as its
        // accessibility label.
        channel->setAccessibilityLabel(kPostShareChannels[i].caption);
        channel->setTag(kFirstShareTag + i);
        channel->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (const auto detail = weak.lock()) {
                detail->shareBtnClicked(sender);
            }
        });
        shareBtnView_->addSubview(channel);
        auto caption = ui::make<ui::Label>(ui::Rect{x, 110, 61, 15});
        caption->setText(kPostShareChannels[i].caption);
        caption->setTextColor(ui::Color::lightGray());
        caption->setTextAlignment(ui::TextAlignment::Center);
        caption->setFont(ui::Font::system(13));
        shareBtnView_->addSubview(caption);
    }
    auto cancel = ui::make<ui::Button>(ui::Rect{10, 135, width - 20, 40});
    cancel->setBackgroundColor(ui::Color::rgb(243, 246, 246));
    cancel->setTitle("取消");
    cancel->setTitleColor(ui::Color::darkGray());
    cancel->titleLabel()->setFont(ui::Font::system(13));
    cancel->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto detail = weak.lock()) {
            detail->cancelBtnClicked();
        }
    });
    shareBtnView_->addSubview(cancel);
    view()->addSubview(shareBtnView_);
}

void PostDetailViewController::shareBtnClicked(ui::Control& sender) {
    switch (sender.tag()) {
        case kFirstShareTag:
            shareToWechat();
            break;
        case kFirstShareTag + 1:
            shareToWechatCircle();
            break;
        case kFirstShareTag + 2:
            shareToQQ();
            break;
        default:
            break;
    }
}

// Clearing the pointers as well as removing the views lets a repeated cancel do nothing and leaves
// createShareView with no old pair to remove.
void PostDetailViewController::cancelBtnClicked() {
    if (shareMaskView_) {
        shareMaskView_->removeFromSuperview();
        shareMaskView_.reset();
    }
    if (shareBtnView_) {
        shareBtnView_->removeFromSuperview();
        shareBtnView_.reset();
    }
}

void PostDetailViewController::shareToWechat() {
    shareToWechatScene(sdk::WeChatScene::Session);
}

void PostDetailViewController::shareToWechatCircle() {
    shareToWechatScene(sdk::WeChatScene::Timeline);
}

void PostDetailViewController::shareToWechatScene(sdk::WeChatScene scene) {
    // Claimed before the request goes out, so that the answer to this share reaches onResp on this
    // screen.
    routeWeChatAnswerTo(std::static_pointer_cast<sdk::WeChatDelegate>(selfAs(this)));
    sdk::WeChatSendMessageRequest request;
    // False marks the message as one with media, here the web page, and not plain text. The post's
    // name serves as both title and description.
    request.bText = false;
    request.message.title = detailText("name");
    request.message.description = detailText("name");
    request.message.mediaObject = sdk::WeChatWebPageObject{detailText("address")};
    request.scene = scene;
    // A false result means the request was not sent, so the tip appears at once. A true one
    // doesn't mean the post was shared; later errors come through onResp.
    if (!sdk::WeChatApi::shared().sendReq(request)) {
        showTip(kShareFailed, 1);
    }
}

void PostDetailViewController::shareToQQ() {
    const std::string address = detailText("address");
    const std::string name = detailText("name");
    LOG_DEBUG("QQ分享:url:{},title:{},description:{},imageUrl:{}", address, name, name, "");
    // Either text is empty when no post is stored or the post lacks the field. The share then
    // stops here with the same tip WeChat uses, and QQ is not called.
    if (address.empty() || name.empty()) {
        showTip(kShareFailed, 1);
        return;
    }
    const sdk::QQSendRequest request{sdk::QQNewsObject{address, name, name, "", ""}};
    handleSendResult(sdk::QQApi::shared().sendReq(request));
}

void PostDetailViewController::handleSendResult(sdk::QQSendResult code) {
    // An alert appears only for a code that SharedTool has a text for; otherwise the method ends
    // silently.
    if (const auto text = SharedTool::handleSendResult(code)) {
        ui::make<ui::AlertView>("Error", *text, "取消", std::vector<std::string>{})->show();
    }
}

void PostDetailViewController::onResp(const sdk::WeChatResponse& response) {
    // Answers to other kinds of request and successful sends show nothing. A failed send is
    // reported only if its error code has a text.
    if (response.kind != sdk::WeChatResponse::Kind::SendMessage || response.errCode == sdk::kWeChatSuccess) {
        return;
    }
    if (const auto text = MessageShareSheet::weChatResultText(response.errCode)) {
        postShareAlert("发送媒体消息结果", *text);
    }
}

void PostDetailViewController::onReq(const sdk::WeChatRequest& request) {
    switch (request.kind) {
        case sdk::WeChatRequest::Kind::GetMessage:
            postShareAlert("微信请求App提供内容",
                           "微信请求App提供内容，App要调用sendResp:GetMessageFromWXResp返回给微信", 1000);
            break;
        // The braces give the reference its own scope; without them the later cases would jump
        // past its initialization, which C++ doesn't allow. The alert gives the thumbnail's size
        // in bytes instead of showing the picture.
        case sdk::WeChatRequest::Kind::ShowMessage: {
            const auto& message = request.message;
            postShareAlert("微信请求App显示内容",
                           "标题：" + message.title + " \n内容：" + message.description + " \n附带信息：" +
                               message.mediaExtInfo() + " \n缩略图:" + std::to_string(message.thumbData.size()) +
                               " bytes\n\n");
            break;
        }
        case sdk::WeChatRequest::Kind::Launch:
            postShareAlert("从微信启动", "这是从微信启动的消息");
            break;
        case sdk::WeChatRequest::Kind::Other:
            break;
    }
}

}  // namespace lumesca
