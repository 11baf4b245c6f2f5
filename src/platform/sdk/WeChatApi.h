#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdk/WeChatMessages.h"

namespace sdk {

// The WeChat open platform as the app sees it: registration, sending messages, and the return URL through
// which WeChat answers when the person comes back to the app.
//
// Nothing leaves the process: a request WeChat would take is recorded, and the test plays WeChat's part by
// making a return URL for the answer it chooses (returnURL) and delivering it to the app as the system does
// (ui::Application::deliverOpenURL), which hands it to handleOpenURL. Main thread only.
class WeChatApi {
  public:
    // Thumbnails beyond this size are refused, as WeChat does; features keep theirs below 30000 bytes.
    static constexpr std::size_t kMaxThumbnailBytes = 32 * 1024;
    // Pictures beyond this size are refused.
    static constexpr std::size_t kMaxImageBytes = 10 * 1024 * 1024;

    static WeChatApi& shared();

    // Registers the app's id; the return URLs of WeChat then come with that id as their scheme.
    bool registerApp(std::string appId, std::string description);
    const std::string& registeredAppId() const { return appId_; }
    const std::string& registeredDescription() const { return description_; }

    bool isWeChatInstalled() const { return installed_; }

    // Hands a request to WeChat; false when it cannot be handed over: the app is not registered, WeChat is
    // not installed, or the request is malformed (empty text, no media object, oversized thumbnail or
    // picture). Requests taken are recorded.
    bool sendReq(const WeChatSendMessageRequest& request);

    // Takes a URL that opened the app. When it is WeChat's return URL for this app, the answer it carries
    // goes to `delegate` (a response to onResp, a request to onReq) and the URL counts as handled; any other
    // URL, an answer already delivered, or no delegate is not handled.
    bool handleOpenURL(std::string_view url, const std::shared_ptr<WeChatDelegate>& delegate);

    // Testing: WeChat's side.
    void setWeChatInstalled(bool installed) { installed_ = installed; }
    const std::vector<WeChatSendMessageRequest>& sentRequests() const { return sent_; }
    // A return URL carrying WeChat's answer, for delivery to the app. Each can be handled once.
    std::string returnURL(WeChatResponse response);
    std::string returnURL(WeChatRequest request);
    // Back to an unregistered SDK with WeChat installed and nothing recorded.
    void reset();

  private:
    using Answer = std::variant<WeChatResponse, WeChatRequest>;

    WeChatApi() = default;
    std::string makeReturnURL(Answer answer);
    static bool isWellFormed(const WeChatSendMessageRequest& request);

    std::string appId_;
    std::string description_;
    bool installed_ = true;
    std::vector<WeChatSendMessageRequest> sent_;
    std::map<std::uint64_t, Answer> answers_;
    std::uint64_t nextAnswer_ = 1;
};

}  // namespace sdk
