#pragma once

#include <memory>

#include "platform/sdk/QQMessages.h"
#include "platform/sdk/WeChatMessages.h"

namespace ui {
class AlertDelegate;
}

// The alerts both city-channel share pages show for what WeChat and QQ answer.
namespace lumesca::CityShareAlerts {

inline constexpr const char* kWeChatResultTitle = "发送媒体消息结果";
inline constexpr int kGetMessageAlertTag = 1000;

// A failed send (any non-zero code) as the alert "发送媒体消息结果" with "OK"; other responses show
// nothing. Whether an alert was shown.
bool showWeChatResponse(const sdk::WeChatResponse& response, std::weak_ptr<ui::AlertDelegate> delegate);
// WeChat asking for content, asking to show content, or launching the app, each as its own "OK" alert;
// other requests show nothing.
void showWeChatRequest(const sdk::WeChatRequest& request, std::weak_ptr<ui::AlertDelegate> delegate);
// QQ's refusals as the alert "Error" with "取消"; a sent message and unknown codes show nothing.
void showQQResult(sdk::QQSendResult result);

}  // namespace lumesca::CityShareAlerts
