#pragma once

#include <memory>

namespace sdk {
class WeChatDelegate;
}

namespace lumesca {

// Who hears WeChat's answer to a share. The answer comes back to the application's delegate, which hands it
// to the object that shared last; a share screen names itself before it sends. The app's delegate is the
// holder; screens reach it through this interface, never through the delegate's class. Main thread only.
class WeChatAnswerHolder {
  public:
    virtual ~WeChatAnswerHolder() = default;
    virtual void setWXdelegate(std::weak_ptr<sdk::WeChatDelegate> delegate) = 0;
};

// Makes `receiver` hear the answer to the next share, when the application's delegate holds answers.
void routeWeChatAnswerTo(std::weak_ptr<sdk::WeChatDelegate> receiver);

}  // namespace lumesca
