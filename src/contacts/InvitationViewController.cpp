#include "contacts/InvitationViewController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "city/CityShareAlerts.h"
#include "contacts/InvitationModel.h"
#include "foundation/Config.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/StringReplace.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/URLOpener.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "screens/WeChatAnswerHolder.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(InvitationViewController)

namespace {

constexpr double kInvitationTipSeconds = 1;

// A link, title or description QQ cannot do without: set, not null, not empty.
bool invitationHasText(const nlohmann::json& reply, const char* key) {
    const std::string text = stringForKey(reply, key);
    return !text.empty() && text != "<null>";
}

// The thumbnail WeChat gets from the downloaded picture: the bytes as they came up to 32000, else the
// picture again as a small JPEG; nothing when there is no picture or it is still too large for WeChat.
std::optional<std::pair<ui::ImagePtr, std::string>> invitationThumbnail(const sdk::ImageDownloader::Result& result) {
    if (!result.image || !result.image->hasBitmap()) {
        return std::nullopt;
    }
    if (result.data.size() <= InvitationViewController::kThumbnailReencodeBytes) {
        return std::make_pair(result.image, result.data);
    }
    const auto jpeg = img::encodeJpeg(*result.image->bitmap(), InvitationViewController::kThumbnailQuality);
    if (!jpeg || jpeg->size() > sdk::WeChatApi::kMaxThumbnailBytes) {
        LOG_INFO("the invitation thumbnail stays too large ({} bytes); shared without one", jpeg ? jpeg->size() : 0);
        return std::nullopt;
    }
    const auto bitmap = img::decodeJpeg(*jpeg);
    if (!bitmap) {
        return std::nullopt;
    }
    return std::make_pair(ui::Image::withBitmap(std::make_shared<const img::Bitmap>(*bitmap)),
                          std::string(jpeg->begin(), jpeg->end()));
}

}  // namespace

InvitationViewController::InvitationViewController()
    : SpeRefreshAndLoadViewController(
          initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(ui::TableViewStyle::Grouped,
                                                                                        false, false, false)) {}

void InvitationViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto& table = tableView();
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(ui::Color::hex("#F1F2F3"));
    table->setBounces(false);
    table->setTableHeaderView(headView());
}

const std::shared_ptr<ui::ImageView>& InvitationViewController::headView() {
    if (!headView_) {
        const double width = ui::Screen::main().width();
        const auto image = ui::Image::named("invitationBg.jpg");
        headView_ = ui::make<ui::ImageView>(image);
        double height = 70;
        if (image && image->size().width > 0) {
            height = image->size().height * width / image->size().width;
        }
        headView_->setFrame({0, 0, width, height});
        auto label = ui::make<ui::Label>(ui::Rect{(width - 200) / 2, height / 2 - 15, 200, 30});
        label->setText("请选择班级及邀请方式");
        label->setTextColor(ui::Color::white());
        label->setFont(ui::Font::boldSystem(18));
        label->setTextAlignment(ui::TextAlignment::Center);
        headView_->addSubview(label);
    }
    return headView_;
}

void InvitationViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
}

void InvitationViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    dataList = InvitationModel::parsingGroup();
    tableView()->reloadData();
}

int InvitationViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(dataList.size());
}

std::optional<double> InvitationViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> InvitationViewController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<InvitationTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = InvitationTableViewCell::invitationWithIdentifier(kCellIdentifier);
    }
    cell->delegate = std::static_pointer_cast<inviteButtonDelegate>(selfAs(this));
    cell->setModel(dataList.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

// ---- Invitation taps ----

std::optional<std::string> InvitationViewController::smsText(const std::string& className,
                                                              const std::string& classCode) {
    const std::string role = LoginUserUtil::userType();
    const char* inviter = role == "1" ? "{}老师邀请你加入“{}”。" : role == "3" ? "{}家长邀请你加入“{}”。" : nullptr;
    if (!inviter) {
        return std::nullopt;
    }
    return fmt::format(fmt::runtime(inviter), LoginUserUtil::nameOfCurrentLoginer().value_or(""), className) +
           "加入方法：下载Lumesca客户端：" + Config::shared().downloadPage() +
           fmt::format("，安装后点击登录界面“新用户注册”，选择“班级码加入”，输入班级码:{}，按提示填写注册信息，验证通过后即可完成注册。",
                       classCode);
}

std::string InvitationViewController::shareDescription(const nlohmann::json& reply) {
    std::string text = stringForKey(reply, "content");
    StringReplace::replaceEverywhere(text, "##", "\r\n");
    return text;
}

void InvitationViewController::inviteButtonClicked_classId_className(std::int64_t channel,
                                                                     const std::string& classCode,
                                                                     const std::string& className) {
    classId = classCode;
    if (auto text = smsText(className, classCode)) {
        smsStr = std::move(*text);
    }
    // Only the last tap shares: the success record names `classId`, the class tapped last.
    const auto share = shares_.ask();
    const std::weak_ptr<InvitationViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getShareInfo_successedBlock_failedBlock(
        classCode,
        share.bind(weak,
                   [channel, share](InvitationViewController& screen, const nlohmann::json& reply) {
                       screen.shareAnswered(channel, reply, share);
                   }),
        share.bind(weak, [](InvitationViewController& screen, const ApiOperationPtr&, const ApiError&) {
            screen.showTip(kNetworkFailed);
        }));
    if (channel == 2) {
        openSmsComposer();
    }
}

void InvitationViewController::openSmsComposer() {
    if (!sdk::MessageComposeViewController::canSendText()) {
        LOG_INFO("模拟器不支持发送短信");
        return;
    }
    auto composer = ui::make<sdk::MessageComposeViewController>();
    composer->setRecipients({});
    composer->setBody(smsStr);
    composer->setMessageComposeDelegate(
        std::static_pointer_cast<sdk::MessageComposeViewControllerDelegate>(selfAs(this)));
    composer->setNavigationBarTintColor(ui::Color::red());
    presentViewController(composer, true);
}

void InvitationViewController::shareAnswered(std::int64_t channel, const nlohmann::json& reply,
                                             const LatestRequest::Ticket& share) {
    if (!isReplySuccess(reply)) {
        return;
    }
    if (channel == 1) {
        shareToQQ(reply);
    } else if (channel == 0) {
        shareToWeChat(reply, share);
    } else if (channel == 2) {
        showTip(stringForKey(reply, "desc"));
    }
}

void InvitationViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kInvitationTipSeconds);
}

// ---- QQ ----

void InvitationViewController::shareToQQ(const nlohmann::json& reply) {
    sdk::TencentAuthorization registration(kQQAppId, std::weak_ptr<sdk::TencentSessionDelegate>(selfAs(this)));
    const std::string url = stringForKey(reply, "httpurl");
    const std::string title = stringForKey(reply, "title");
    const std::string description = shareDescription(reply);
    const std::string imageUrl = stringForKey(reply, "imageurl");
    LOG_INFO("QQ分享:url:{},title:{},description:{},imageUrl:{}", url, title, description, imageUrl);
    if (!invitationHasText(reply, "httpurl") || !invitationHasText(reply, "title") || description.empty() ||
        description == "<null>") {
        showTip(kShareFailed);
        return;
    }
    sdk::QQSendRequest request;
    request.content = sdk::QQNewsObject{url, title, description, imageUrl, ""};
    handleSendResult(sdk::QQApi::shared().sendReq(request));
}

void InvitationViewController::handleSendResult(sdk::QQSendResult result) {
    if (result == sdk::kQQSent) {
        HttpConnctionManager::sharedInstance().recordUserAction_type_successedBlock_failedBlock(
            classId, "1", [](const nlohmann::json&) {}, [](const ApiOperationPtr&, const ApiError&) {});
        return;
    }
    CityShareAlerts::showQQResult(result);
}

// ---- WeChat ----

void InvitationViewController::shareToWeChat(const nlohmann::json& reply, const LatestRequest::Ticket& share) {
    routeWeChatAnswerTo(std::weak_ptr<sdk::WeChatDelegate>(selfAs(this)));
    sdk::WeChatSendMessageRequest request;
    request.bText = false;
    request.scene = sdk::WeChatScene::Session;
    request.message.title = stringForKey(reply, "title");
    request.message.description = shareDescription(reply);
    request.message.mediaObject = sdk::WeChatWebPageObject{stringForKey(reply, "httpurl")};
    const std::string imageUrl = stringForKey(reply, "imageurl");
    const std::string scheme = os::URLOpener::schemeOf(imageUrl);
    if (scheme != "http" && scheme != "https") {
        sendToWeChat(std::move(request));
        return;
    }
    // The picture arrives later; a screen closed meanwhile, or another class tapped, shares nothing.
    const std::weak_ptr<InvitationViewController> weak = selfAs(this);
    sdk::ImageDownloader::shared().download(
        imageUrl,
        [weak, share, request = std::move(request)](const sdk::ImageDownloader::Result& result) mutable {
            const auto screen = weak.lock();
            if (!screen || !share.isLatest()) {
                return;
            }
            if (auto thumbnail = invitationThumbnail(result)) {
                request.message.thumbImage = std::move(thumbnail->first);
                request.message.thumbData = std::move(thumbnail->second);
            }
            screen->sendToWeChat(std::move(request));
        });
}

void InvitationViewController::sendToWeChat(sdk::WeChatSendMessageRequest request) {
    if (!sdk::WeChatApi::shared().sendReq(request)) {
        showTip(kShareFailed);
    }
}

void InvitationViewController::onResp(const sdk::WeChatResponse& response) {
    CityShareAlerts::showWeChatResponse(response, {});
}

void InvitationViewController::onReq(const sdk::WeChatRequest& request) {
    CityShareAlerts::showWeChatRequest(request, {});
}

// ---- SMS ----

void InvitationViewController::messageComposeViewController_didFinishWithResult(
    sdk::MessageComposeViewController& controller, sdk::MessageComposeResult result) {
    controller.dismissViewController(false);
    switch (result) {
        case sdk::MessageComposeResult::Cancelled:
            alertWithTitle_msg("提示信息", "发送取消");
            break;
        case sdk::MessageComposeResult::Sent:
            alertWithTitle_msg("提示信息", "发送成功");
            break;
        case sdk::MessageComposeResult::Failed:
            alertWithTitle_msg("提示信息", "发送失败");
            break;
    }
}

void InvitationViewController::alertWithTitle_msg(const std::string& title, const std::string& message) {
    auto alert = ui::make<ui::AlertView>(title, message, "确定", std::vector<std::string>{});
    alert->show();
}

}  // namespace lumesca
