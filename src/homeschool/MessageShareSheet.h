#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "homeschool/HomeworkListOutboxListDTO.h"
#include "platform/sdk/MessageComposeViewController.h"
#include "platform/sdk/QQMessages.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/sdk/WeChatMessages.h"

namespace ui {
class Button;
class Control;
class ImageView;
class ViewController;
}  // namespace ui

namespace lumesca {

// Passes a home-school message on as text to a WeChat chat, to QQ or into an SMS draft, from a sheet laid
// over the owning screen's view. Opening the sheet asks the server whether the message has a page to link
// to ("isHaveAttachment"); each answer is kept with its message id and used for that message alone, so a
// share pressed before its own answer arrives goes out in the short form, never with another message's
// link. The sheet stays until "取消". Both home-school lists and the parent's message detail own one.
// Main thread only.
class MessageShareSheet : public sdk::WeChatDelegate,
                          public sdk::TencentSessionDelegate,
                          public sdk::MessageComposeViewControllerDelegate,
                          public std::enable_shared_from_this<MessageShareSheet> {
  public:
    // How the share text is made: the teacher's lists name the sender (or the logged-in user when the row
    // has none) and share the whole text; the parent's side strips the "来自…老师:" the text begins with.
    enum class TextForm { Teacher, Parent };

    static constexpr double kPanelHeight = 180;
    static constexpr int kWeChatTag = 201;
    static constexpr int kQQTag = 202;
    static constexpr int kSmsTag = 203;
    static constexpr const char* kShareFailed = "分享失败";

    // Registers the product's QQ app id (its authorisation object) with the sheet as its delegate.
    static std::shared_ptr<MessageShareSheet> create(TextForm form, std::weak_ptr<ui::ViewController> owner);
    MessageShareSheet(const MessageShareSheet&) = delete;
    MessageShareSheet& operator=(const MessageShareSheet&) = delete;
    ~MessageShareSheet() override;

    // Shares `record` (an empty one when null): asks for its attachment with the month of its `recvTime`
    // ("yyyyMM" from a text beginning "yyyy-MM"), or `shownMonth` when the time is not of that form (no
    // question at all when that is empty too), and shows the sheet at once.
    void createShareViewWithMessageID(std::shared_ptr<HomeworkListOutboxListDTO> record,
                                      const std::string& shownMonth);
    // Tags 201, 202, 203: WeChat, QQ, SMS; any other tag does nothing.
    void shareBtnClicked(ui::Control& sender);
    void cancelBtnClicked(ui::Control& sender);
    void shareToWechat();
    void shareToQQ();
    void shareToSMS();

    // QQ's answer to a send: an alert for its error codes.
    void handleSendResult(sdk::QQSendResult result);
    void onResp(const sdk::WeChatResponse& response) override;
    void messageComposeViewController_didFinishWithResult(sdk::MessageComposeViewController& controller,
                                                          sdk::MessageComposeResult result) override;

    // The text every target gets for the message being shared.
    std::string shareText() const;
    // The "yyyyMM" month of a time text beginning "yyyy-MM"; nothing for any other text.
    static std::optional<std::string> monthOfRecvTime(const std::optional<std::string>& recvTime);
    // WeChat's error codes as the alert words them; nothing for success and unknown codes.
    static std::optional<std::string> weChatResultText(int errorCode);

    bool isShown() const;
    const std::shared_ptr<HomeworkListOutboxListDTO>& shareDto() const { return shareDto_; }
    // The attachment answer for the message being shared; null until it arrived.
    nlohmann::json dataDict() const;
    const std::shared_ptr<ui::ImageView>& shareMaskView() const { return shareMaskView_; }
    const std::shared_ptr<ui::ImageView>& shareBtnView() const { return shareBtnView_; }
    const std::shared_ptr<sdk::TencentAuthorization>& QQAuth() const { return QQAuth_; }

  private:
    MessageShareSheet(TextForm form, std::weak_ptr<ui::ViewController> owner);
    void requestAttachment(const std::string& messageId, const std::string& month);
    void buildSheet();
    void removeSheet();
    std::shared_ptr<ui::Button> addShareButton(int index, const std::string& imageName,
                                               const std::string& caption);
    void showTip(const std::string& text, int seconds) const;
    std::string senderName() const;
    std::string sharedBody() const;

    TextForm form_;
    std::weak_ptr<ui::ViewController> owner_;
    std::shared_ptr<sdk::TencentAuthorization> QQAuth_;
    std::shared_ptr<HomeworkListOutboxListDTO> shareDto_;
    // Every attachment answer that came, by the message id it was asked for.
    std::map<std::string, nlohmann::json> attachmentReplies_;
    std::shared_ptr<ui::ImageView> shareMaskView_;
    std::shared_ptr<ui::ImageView> shareBtnView_;
};

}  // namespace lumesca
