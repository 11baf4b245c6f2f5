#pragma once

#include <functional>
#include <memory>

namespace sdk {
class WeChatDelegate;
}

namespace lumesca {

// The shared featured-news page (NewsDetailViewController::sharedInstance of the city channel), which
// answers WeChat's return when no share screen made itself the delegate. The city channel installs a
// function giving its shared page; until it does there is none. Main thread only.
class NewsDetailSharedResponder {
  public:
    using SharedInstance = std::function<std::shared_ptr<sdk::WeChatDelegate>()>;

    static void install(SharedInstance sharedInstance);
    // The shared page, or null when none is installed.
    static std::shared_ptr<sdk::WeChatDelegate> sharedInstance();
};

}  // namespace lumesca
