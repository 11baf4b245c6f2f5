/*
 * Turns what WeChat and QQ send into alerts, built by one shared helper. WeChat alerts report to
 * the delegate the caller passes, while the QQ alert has none. The alert for WeChat's content
 * request is the one with its own tag, so a delegate that serves several alerts can tell it apart.
 */
#include "city/CityShareAlerts.h"

#include <string>
#include <vector>

#include "campaigns/SharedTool.h"
#include "homeschool/MessageShareSheet.h"
#include "platform/ui/AlertView.h"

namespace lumesca::CityShareAlerts {
namespace {

void cityShareAlert(const std::string& title, const std::string& message, const std::string& button,
                    std::weak_ptr<ui::AlertDelegate> delegate, int tag = 0) {
    auto alert = ui::make<ui::AlertView>(title, message, button, std::vector<std::string>{});
    alert->setTag(tag);
    alert->setDelegate(std::move(delegate));
    alert->show();
}

}  // namespace

bool showWeChatResponse(const sdk::WeChatResponse& response, std::weak_ptr<ui::AlertDelegate> delegate) {
    // A success or another kind of response returns before the delegate is used, so the caller can
    // treat false as not handled here.
    if (response.kind != sdk::WeChatResponse::Kind::SendMessage || response.errCode == sdk::kWeChatSuccess) {
        return false;
    }
    // A code without a text of its own falls back to a general "sharing failed, try again later"
    // message.
    cityShareAlert(kWeChatResultTitle,
                   MessageShareSheet::weChatResultText(response.errCode).value_or("分享失败，请稍后再试"), "OK",
                   std::move(delegate));
    return true;
}

void showWeChatRequest(const sdk::WeChatRequest& request, std::weak_ptr<ui::AlertDelegate> delegate) {
    switch (request.kind) {
        case sdk::WeChatRequest::Kind::GetMessage:
            cityShareAlert("微信请求App提供内容", "微信请求App提供内容，App要调用sendResp:GetMessageFromWXResp返回给微信",
                           "OK", std::move(delegate), kGetMessageAlertTag);
            break;
        case sdk::WeChatRequest::Kind::ShowMessage: {
            const auto& message = request.message;
            // The thumbnail is binary, so the text gives its size: 2048 bytes of data read "2048
            // bytes".
            const std::string text = "标题：" + message.title + " \n内容：" + message.description +
                                     " \n附带信息：" + message.mediaExtInfo() +
                                     " \n缩略图:" + std::to_string(message.thumbData.size()) + " bytes\n\n";
            cityShareAlert("微信请求App显示内容", text, "OK", std::move(delegate));
            break;
        }
        case sdk::WeChatRequest::Kind::Launch:
            cityShareAlert("从微信启动", "这是从微信启动的消息", "OK", std::move(delegate));
            break;
        case sdk::WeChatRequest::Kind::Other:
            break;
    }
}

void showQQResult(sdk::QQSendResult result) {
    if (const auto text = SharedTool::handleSendResult(result)) {
        // The empty delegate means that no code here follows the tap.
        cityShareAlert("Error", *text, "取消", {});
    }
}

}  // namespace lumesca::CityShareAlerts
