#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Hands URLs to other apps (the dialler, the store, WeChat, QQ, Safari). Whether a URL can be opened is
// decided by a rule, which tests set to say which apps are "installed"; every URL that was opened is
// recorded in order. The default rule opens the schemes every phone handles: http, https, tel, telprompt,
// sms, mailto, itms, itms-apps and itms-services. Safe from any thread; the rule runs outside the lock.
class URLOpener {
  public:
    using Rule = std::function<bool(std::string_view url)>;

    static URLOpener& shared();

    bool canOpenURL(std::string_view url) const;
    // Opens the URL when the rule allows it, and says whether it did.
    bool openURL(std::string_view url);
    std::vector<std::string> openedURLs() const;

    void setCanOpenRule(Rule rule);
    // A rule that opens URLs whose scheme (compared without case) is one of these.
    static Rule schemeRule(std::vector<std::string> schemes);
    // The default rule and an empty record.
    void reset();

    // The scheme of a URL in lower case ("WeiXin://x" -> "weixin"), or the empty text when it has none.
    static std::string schemeOf(std::string_view url);

  private:
    URLOpener();
    Rule currentRule() const;

    mutable std::mutex mutex_;  // guards rule_ and opened_
    Rule rule_;
    std::vector<std::string> opened_;
};

}  // namespace os
