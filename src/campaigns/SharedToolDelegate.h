#pragma once

#include "platform/sdk/QQMessages.h"
#include "platform/sdk/WeChatMessages.h"

namespace lumesca {

// Hears how a share went. Both operations are optional; the sharing tool sends only WeChat's responses.
class SharedToolDelegate {
  public:
    virtual ~SharedToolDelegate() = default;
    virtual void shareToQQResult(sdk::QQSendResult /*result*/) {}
    virtual void shareToWeixinResult(const sdk::WeChatResponse& /*response*/) {}
};

}  // namespace lumesca
