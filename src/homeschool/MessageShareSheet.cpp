/*
 * Lays a dimming mask and a button panel over the owner's view and sends the chosen message's text
 * to WeChat, QQ or an SMS composer. createShareViewWithMessageID sets shareDto_, may start the
 * attachment request and builds the sheet; a tap then goes through shareBtnClicked to a share
 * method, which takes its text from shareText at that moment. Answers are stored in
 * attachmentReplies_ by message id, and dataDict picks the one for shareDto_. The owner is held
 * weakly, so tips and drafts are dropped once its screen is gone.
 */
#include "homeschool/MessageShareSheet.h"

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "campaigns/SharedTool.h"
#include "foundation/LoginUserUtil.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "screens/WeChatAnswerHolder.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr int kShareSheetRequestFailedSeconds = 2;
constexpr int kShareSheetSmsTipSeconds = 2;
constexpr int kShareSheetRefusedSeconds = 1;
// Positions are relative to the panel: a button ends at 45 + 61 = 106, its caption runs from 110
// to 125, and the cancel button starts at 135.
constexpr double kShareSheetButtonSide = 61;
constexpr double kShareSheetButtonsTop = 45;
constexpr double kShareSheetCaptionTop = 110;
constexpr double kShareSheetTitleWidth = 135;
constexpr const char* kShareSheetLineColour = "E8ECF0";

bool shareSheetIsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::shared_ptr<MessageShareSheet> MessageShareSheet::create(TextForm form, std::weak_ptr<ui::ViewController> owner) {
    // The constructor is private, so make_shared cannot reach it. The QQ authorisation is attached
    // afterwards because it takes a shared pointer to the sheet, which does not exist while the
    // constructor runs.
    std::shared_ptr<MessageShareSheet> sheet(new MessageShareSheet(form, std::move(owner)));
    sheet->QQAuth_ = std::make_shared<sdk::TencentAuthorization>(
        SharedTool::kQQAppId, std::static_pointer_cast<sdk::TencentSessionDelegate>(sheet));
    return sheet;
}

MessageShareSheet::MessageShareSheet(TextForm form, std::weak_ptr<ui::ViewController> owner)
    : form_(form), owner_(std::move(owner)) {}

MessageShareSheet::~MessageShareSheet() {
    // The owner's view has the mask and panel as subviews, so letting go of the pointers alone
    // would not take them off the screen.
    removeSheet();
}

// ---- Opening and closing ----

std::optional<std::string> MessageShareSheet::monthOfRecvTime(const std::optional<std::string>& recvTime) {
    // "yyyy-MM" needs seven characters; testing the length first keeps the fixed indexes below
    // inside the text.
    if (!recvTime || recvTime->size() < 7) {
        return std::nullopt;
    }
    const std::string& text = *recvTime;
    // Indexes 0 to 3 hold the year and 5 and 6 the month, with the dash at 4 tested separately.
    // "2024-03-15 08:00" gives "202403", while "2024/03/15" gives nothing.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u}) {
        if (!shareSheetIsDigit(text[i])) {
            return std::nullopt;
        }
    }
    if (text[4] != '-') {
        return std::nullopt;
    }
    return text.substr(0, 4) + text.substr(5, 2);
}

void MessageShareSheet::createShareViewWithMessageID(std::shared_ptr<HomeworkListOutboxListDTO> record,
                                                     const std::string& shownMonth) {
    // An empty record stands in for null, so the code below and the buttons always have a
    // shareDto_ to read.
    shareDto_ = record ? std::move(record) : std::make_shared<HomeworkListOutboxListDTO>();
    const std::string messageId = shareDto_->dataMarkId.value_or(std::string());
    // Without a month to ask about, the message goes out in the short form.
    if (const auto month = monthOfRecvTime(shareDto_->recvTime); month || !shownMonth.empty()) {
        // The record's own month wins over the shown one: a time of "2024-03-15" with "202404"
        // shown asks for "202403", and a missing time asks for "202404".
        requestAttachment(messageId, month.value_or(shownMonth));
    }
    buildSheet();
}

void MessageShareSheet::requestAttachment(const std::string& messageId, const std::string& month) {
    // The answer may come after the sheet object is gone; a strong pointer in the callbacks would
    // keep it alive until then.
    const std::weak_ptr<MessageShareSheet> weak = weak_from_this();
    HttpConnctionManager::sharedInstance().judgeMentAttachmentWith_WithTime_successedBlock_failedBolck(
        messageId, month,
        [weak, messageId](const nlohmann::json& reply) {
            if (const auto sheet = weak.lock()) {
                // Uses the id captured with the request, because shareDto_ may already be another
                // message. A repeated answer for the same id replaces the earlier one.
                sheet->attachmentReplies_[messageId] = reply;
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto sheet = weak.lock()) {
                // Nothing is stored on failure, so dataDict goes on giving what it gave before:
                // null, or an earlier answer for the same id.
                sheet->showTip("请求失败", kShareSheetRequestFailedSeconds);
            }
        });
}

bool MessageShareSheet::isShown() const {
    // removeSheet resets the pointer; the superview test also covers a panel that was taken out of
    // the owner's view by other means.
    return shareBtnView_ && shareBtnView_->superview();
}

nlohmann::json MessageShareSheet::dataDict() const {
    if (!shareDto_) {
        return nullptr;
    }
    // Falls back to the same empty id that createShareViewWithMessageID uses for a record without
    // dataMarkId, so both sides agree on the key.
    const auto reply = attachmentReplies_.find(shareDto_->dataMarkId.value_or(std::string()));
    return reply == attachmentReplies_.end() ? nlohmann::json() : reply->second;
}

void MessageShareSheet::buildSheet() {
    const auto owner = owner_.lock();
    if (!owner) {
        return;
    }
    // Takes out the previous mask and panel first. Otherwise reopening would stack a second pair,
    // and cancel could only remove the newest.
    removeSheet();
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();

    // The mask stops where the panel begins: on a screen 800 high it covers 0 to 620 and the panel
    // 620 to 800.
    shareMaskView_ = ui::make<ui::ImageView>(ui::Rect{0, 0, width, height - kPanelHeight});
    shareMaskView_->setBackgroundColor(ui::Color::black());
    shareMaskView_->setAlpha(0.3);
    shareMaskView_->setUserInteractionEnabled(true);
    owner->view()->addSubview(shareMaskView_);

    shareBtnView_ = ui::make<ui::ImageView>(ui::Rect{0, height - kPanelHeight, width, kPanelHeight});
    shareBtnView_->setBackgroundColor(ui::Color::white());
    shareBtnView_->setUserInteractionEnabled(true);
    owner->view()->addSubview(shareBtnView_);

    // Centres the title and doubles as the width of the line on each side. At width 375 it is 120,
    // so the lines run from 0 to 120 and from 255 to 375.
    const double titleX = (width - kShareSheetTitleWidth) / 2;
    auto title = ui::make<ui::Label>(ui::Rect{titleX, 0, kShareSheetTitleWidth, 40});
    title->setText("分享到");
    title->setTextColor(ui::Color::black());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setFont(ui::Font::system(13));
    for (const ui::Rect frame : {ui::Rect{0, 20, titleX, 1}, ui::Rect{title->frame().maxX(), 20, titleX, 1}}) {
        auto rule = ui::make<ui::ImageView>(frame);
        rule->setBackgroundColor(ui::Color::hex(kShareSheetLineColour));
        shareBtnView_->addSubview(rule);
    }
    shareBtnView_->addSubview(title);

    // Each index is added to kWeChatTag to make the button's tag, so this order has to follow
    // kWeChatTag, kQQTag, kSmsTag; swapping two calls would send a tap to the wrong target.
    addShareButton(0, "wechat.png", "微信好友");
    addShareButton(1, "qq.png", "QQ好友");
    addShareButton(2, "share_sms.png", "手机短信");

    auto cancel = ui::make<ui::Button>(ui::Rect{10, 135, width - 20, 40});
    cancel->setTitle(std::string("取消"));
    cancel->setTitleColor(ui::Color::darkGray());
    cancel->titleLabel()->setFont(ui::Font::system(13));
    cancel->setBackgroundColor(ui::Color::rgb(243, 246, 246));
    cancel->addTarget(shared_from_this(), &MessageShareSheet::cancelBtnClicked, ui::ControlEvent::TouchUpInside);
    shareBtnView_->addSubview(cancel);
}

std::shared_ptr<ui::Button> MessageShareSheet::addShareButton(int index, const std::string& imageName,
                                                              const std::string& caption) {
    const double width = ui::Screen::main().width();
    // The 243 is three 61-wide buttons plus a margin of 30 at each edge, and the rest is halved
    // into two gaps. At width 375 the gap is 66, so the buttons start at 30, 157 and 284, and the
    // last ends at 345.
    const double x = index * ((width - 243) / 2 + kShareSheetButtonSide) + 30;
    auto button = ui::make<ui::Button>(ui::Rect{x, kShareSheetButtonsTop, kShareSheetButtonSide, kShareSheetButtonSide});
    button->setTag(kWeChatTag + index);
    button->setBackgroundImage(ui::Image::named(imageName));
    button->setAccessibilityLabel(caption);
    button->addTarget(shared_from_this(), &MessageShareSheet::shareBtnClicked, ui::ControlEvent::TouchUpInside);
    shareBtnView_->addSubview(button);

    auto label = ui::make<ui::Label>(ui::Rect{x, kShareSheetCaptionTop, kShareSheetButtonSide, 15});
    label->setText(caption);
    label->setTextColor(ui::Color::lightGray());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::system(13));
    shareBtnView_->addSubview(label);
    return button;
}

void MessageShareSheet::removeSheet() {
    // Walks over the members' addresses so that reset clears the members and not copies. Null
    // pointers are skipped, which makes a second call, or one before any sheet was built, do
    // nothing.
    for (auto* view : {&shareMaskView_, &shareBtnView_}) {
        if (*view) {
            (*view)->removeFromSuperview();
            view->reset();
        }
    }
}

void MessageShareSheet::cancelBtnClicked(ui::Control&) {
    // Only the views go; shareDto_ and the stored attachment answers stay.
    removeSheet();
}

void MessageShareSheet::shareBtnClicked(ui::Control& sender) {
    switch (sender.tag()) {
        case kWeChatTag:
            shareToWechat();
            break;
        case kQQTag:
            shareToQQ();
            break;
        case kSmsTag:
            shareToSMS();
            break;
        default:
            break;
    }
}

// ---- The text ----

std::string MessageShareSheet::senderName() const {
    // The parent form takes the row's name even when it is missing, which gives an empty text;
    // only the teacher form goes on to the logged-in user. shareText has already ruled out a null
    // shareDto_.
    if (form_ == TextForm::Parent || isPresent(shareDto_->sendUserName)) {
        return shareDto_->sendUserName.value_or(std::string());
    }
    return LoginUserUtil::nameOfCurrentLoginer().value_or(std::string());
}

std::string MessageShareSheet::sharedBody() const {
    std::string body = shareDto_->messageContent.value_or(std::string());
    if (form_ == TextForm::Parent) {
        // A received text begins with its sender's prefix; it goes only when it is really there, so a
        // shorter or different text is never cut, and never inside a character.
        const std::string prefix = fmt::format("来自{}老师:", shareDto_->sendUserName.value_or(std::string()));
        // shareText puts its own prefix with the time in front, so an untouched body would name
        // the sender twice. For sender "王", "来自王老师:明天放假" becomes "明天放假".
        if (body.starts_with(prefix)) {
            body.erase(0, prefix.size());
        }
    }
    return body;
}

std::string MessageShareSheet::shareText() const {
    if (!shareDto_) {
        return {};
    }
    const std::string name = senderName();
    const std::string time = shareDto_->recvTime.value_or(std::string());
    const nlohmann::json reply = dataDict();
    const auto attachment = reply.is_object() ? reply.find("attachment") : reply.end();
    // Only a JSON number equal to 1 counts; the text "1" and the value true do not. While no
    // answer is stored the reply is null, so this is false and the short form is used.
    const bool hasLink = reply.is_object() && attachment != reply.end() && attachment->is_number() &&
                         attachment->get<double>() == 1;
    if (hasLink) {
        const auto url = reply.find("url");
        // get<std::string> throws on a value of another type, so the type is tested first; without
        // a text url the link is left empty.
        const std::string link = url != reply.end() && url->is_string() ? url->get<std::string>() : std::string();
        return fmt::format("来自{}老师({}):{} 链接:{}", name, time, sharedBody(), link);
    }
    return fmt::format("来自{}老师({}):{}", name, time, sharedBody());
}

// ---- WeChat ----

std::optional<std::string> MessageShareSheet::weChatResultText(int errorCode) {
    // Two codes are worded here and every other one, success included, is left to SharedTool. An
    // empty result makes onResp show no alert.
    switch (errorCode) {
        case sdk::kWeChatErrorCommon:
            return "分享失败，请稍后再试";
        case sdk::kWeChatErrorUserCancel:
            return "分享已取消";
        default:
            return SharedTool::weChatRefusalText(errorCode);
    }
}

void MessageShareSheet::shareToWechat() {
    // Set before sending, because the outcome comes back later through onResp and has to find this
    // sheet as the receiver.
    routeWeChatAnswerTo(std::static_pointer_cast<sdk::WeChatDelegate>(shared_from_this()));
    sdk::WeChatSendMessageRequest request;
    request.bText = true;
    request.text = shareText();
    request.scene = sdk::WeChatScene::Session;
    if (!sdk::WeChatApi::shared().sendReq(request)) {
        showTip(kShareFailed, kShareSheetRefusedSeconds);
    }
}

void MessageShareSheet::onResp(const sdk::WeChatResponse& response) {
    // The same delegate method can receive answers to other kinds of request, which do not concern
    // a share.
    if (response.kind != sdk::WeChatResponse::Kind::SendMessage) {
        return;
    }
    if (const auto text = weChatResultText(response.errCode)) {
        ui::make<ui::AlertView>("发送媒体消息结果", *text, "OK", std::vector<std::string>{})->show();
    }
}

// ---- QQ ----

void MessageShareSheet::shareToQQ() {
    const std::string text = shareText();
    // The text is empty only when no record was ever set, since both of shareText's formats
    // contain fixed words.
    if (text.empty()) {
        showTip(kShareFailed, kShareSheetRefusedSeconds);
        return;
    }
    handleSendResult(sdk::QQApi::shared().sendReq({sdk::QQTextObject{text}}));
}

void MessageShareSheet::handleSendResult(sdk::QQSendResult result) {
    if (const auto text = SharedTool::handleSendResult(result)) {
        ui::make<ui::AlertView>("Error", *text, "取消", std::vector<std::string>{})->show();
    }
}

// ---- SMS ----

void MessageShareSheet::shareToSMS() {
    const auto owner = owner_.lock();
    if (!owner) {
        return;
    }
    // Devices without text messaging cannot present the composer, so this is asked before one is
    // created.
    if (!sdk::MessageComposeViewController::canSendText()) {
        showTip("信息传送失败", kShareSheetSmsTipSeconds);
        return;
    }
    auto composer = ui::make<sdk::MessageComposeViewController>();
    composer->setMessageComposeDelegate(
        std::static_pointer_cast<sdk::MessageComposeViewControllerDelegate>(shared_from_this()));
    composer->setRecipients({" "});
    // The draft takes the text as it is now; an attachment answer that arrives while the composer
    // is open does not change it.
    composer->setBody(shareText());
    owner->presentViewController(composer, true);
}

void MessageShareSheet::messageComposeViewController_didFinishWithResult(sdk::MessageComposeViewController& controller,
                                                                         sdk::MessageComposeResult result) {
    // The composer does not close itself, so it is dismissed here whatever the result.
    controller.dismissViewController(true);
    switch (result) {
        case sdk::MessageComposeResult::Sent:
            showTip("信息传送成功", kShareSheetSmsTipSeconds);
            break;
        case sdk::MessageComposeResult::Cancelled:
            showTip("信息被用户取消传送", kShareSheetSmsTipSeconds);
            break;
        case sdk::MessageComposeResult::Failed:
            showTip("信息传送失败", kShareSheetSmsTipSeconds);
            break;
    }
}

void MessageShareSheet::showTip(const std::string& text, int seconds) const {
    // Network and SDK callbacks can end here after the screen has closed; there is then no view to
    // show the tip on and it is dropped.
    if (const auto owner = owner_.lock()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, owner->view(), seconds);
    }
}

}  // namespace lumesca
