#pragma once

#include "platform/sdk/RefreshBaseView.h"

namespace lumesca {

// The pull-down header of the chat list, with texts about loading older chat history; while it refreshes
// it keeps 64 points of itself in view.
class ChatRefreshHeaderView : public sdk::RefreshHeaderView {
  public:
    static constexpr const char* kPullingText = "松开立即加载更多聊天记录";
    static constexpr const char* kNormalText = "下拉可以加载";
    static constexpr const char* kRefreshingText = "正在加载";

  protected:
    std::string statusText(sdk::RefreshState state) const override;
};

}  // namespace lumesca
