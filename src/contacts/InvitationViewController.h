#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contacts/InvitationTableViewCell.h"
#include "foundation/LatestRequest.h"
#include "platform/sdk/MessageComposeViewController.h"
#include "platform/sdk/QQMessages.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/sdk/WeChatMessages.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class ImageView;
}

namespace lumesca {

class InvitationModel;

// "Lumesca注册": the user's classes with their class codes, each inviting people by WeChat, QQ or SMS. The
// share contents come from the server for the class tapped; the SMS text is written here. Made with the
// plain constructor and given nothing. Main thread only.
class InvitationViewController : public SpeRefreshAndLoadViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public inviteButtonDelegate,
                                 public sdk::TencentSessionDelegate,
                                 public sdk::WeChatDelegate,
                                 public sdk::MessageComposeViewControllerDelegate {
  public:
    static constexpr const char* kTitle = "Lumesca注册";
    static constexpr const char* kCellIdentifier = "inviteId";
    static constexpr const char* kQQAppId = "1100739846";
    static constexpr const char* kShareFailed = "分享失败";
    static constexpr const char* kNetworkFailed = "网络异常";
    // Downloaded thumbnails beyond this many bytes are re-encoded small.
    static constexpr std::size_t kThumbnailReencodeBytes = 32000;
    static constexpr double kThumbnailQuality = 0.1;
    static constexpr double kRowHeight = 120;

    InvitationViewController();
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void inviteButtonClicked_classId_className(std::int64_t channel, const std::string& classId,
                                               const std::string& className) override;
    void handleSendResult(sdk::QQSendResult result);
    void onResp(const sdk::WeChatResponse& response) override;
    void onReq(const sdk::WeChatRequest& request) override;
    void messageComposeViewController_didFinishWithResult(sdk::MessageComposeViewController& controller,
                                                          sdk::MessageComposeResult result) override;
    void alertWithTitle_msg(const std::string& title, const std::string& message);

    // The SMS invitation of the logged-in user for a class; none for a user who is neither teacher nor
    // parent.
    static std::optional<std::string> smsText(const std::string& className, const std::string& classId);
    // The share description: every "##" a line break.
    static std::string shareDescription(const nlohmann::json& reply);

    std::vector<std::shared_ptr<InvitationModel>> dataList;
    std::string classId;
    std::string smsStr;

    const std::shared_ptr<ui::ImageView>& headView();

  private:
    void shareAnswered(std::int64_t channel, const nlohmann::json& reply, const LatestRequest::Ticket& share);
    void shareToQQ(const nlohmann::json& reply);
    void shareToWeChat(const nlohmann::json& reply, const LatestRequest::Ticket& share);
    void sendToWeChat(sdk::WeChatSendMessageRequest request);
    void openSmsComposer();
    void showTip(const std::string& text);

    std::shared_ptr<ui::ImageView> headView_;
    // The last invitation tap: an earlier tap's answer or thumbnail shares nothing.
    LatestRequest shares_;
};

}  // namespace lumesca
