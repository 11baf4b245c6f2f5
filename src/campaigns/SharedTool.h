#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "campaigns/SharedToolDelegate.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/sdk/WeChatMessages.h"
#include "platform/ui/Image.h"

namespace lumesca {

// Shares one campaign or banner page to a WeChat chat, the WeChat timeline, QQ or QZone, as a link or as a
// picture of the page, and tells its owner what went wrong as a short text. For the campaign pages whose
// shares earn a reward, the share is reported to the server as soon as the WeChat or QQ SDK takes the
// request, before the person finishes sharing: the server credits the share on that report, and neither
// a person who never comes back through WeChat's return nor a page closed meanwhile may lose the reward.
//
// Set the properties, then call shareHandle. The thumbnail is fetched first (without holding up the main
// loop); the share goes out with the settings of that call when it arrives. Main thread only.
class SharedTool : public sdk::WeChatDelegate,
                   public sdk::TencentSessionDelegate,
                   public std::enable_shared_from_this<SharedTool> {
  public:
    using ResultHandler = std::function<void(const std::string& text)>;

    // Share targets, the same numbers as the share panel's.
    enum SharedType : std::int64_t { WeChatSession = 0, WeChatTimeline = 1, QQ = 2, QZone = 3 };

    static constexpr const char* kQQAppId = "1100739846";
    static constexpr std::size_t kMaxThumbnailBytes = 30000;
    static constexpr double kPictureQuality = 0.6;
    static constexpr const char* kWeChatRefused = "分享失败";
    static constexpr const char* kWeChatResultFormat = "发送结果:{}";

    // Made with its QQ authorisation object registered under the product's QQ app id.
    static std::shared_ptr<SharedTool> create();
    SharedTool(const SharedTool&) = delete;
    SharedTool& operator=(const SharedTool&) = delete;
    ~SharedTool() override;

    // Keeps `handler` and shares to `sharedType`; any other target does nothing.
    void shareHandle(ResultHandler handler);

    // QQ's result code as the text the owner sees; nothing when QQ took the message.
    static std::optional<std::string> handleSendResult(sdk::QQSendResult result);
    // WeChat's error code as text: "成功", "用户点击取消并返回", ...; empty for codes WeChat does not define.
    static std::string weChatResultText(int errorCode);
    // The texts every share screen gives WeChat's refusals that are not the person's doing: "发送失败",
    // "授权失败", "微信不支持"; nothing for other codes, whose texts each screen words itself.
    static std::optional<std::string> weChatRefusalText(int errorCode);
    // "wx", "wx_friend", "qq", "qqzone"; empty for other targets.
    static std::string shareTypeText(std::int64_t sharedType);
    // Whether shares of that page are reported to the server.
    static bool isRewardedShare(const std::string& shareId);

    // Reports a share of `shareId` to `sharedType` when the page is rewarded; the reply is not awaited.
    void shareSuccessBackHandle();

    // WeChat's answer, when the person comes back to the app.
    void onResp(const sdk::WeChatResponse& response) override;

    bool isCutScreen = false;
    ui::ImagePtr shareImage;
    std::int64_t sharedType = WeChatSession;
    std::string title;
    std::string iconUrl;
    std::string sharedUrl;
    std::string shareId;
    std::weak_ptr<SharedToolDelegate> delegate;
    ResultHandler sharedHandle;

    const std::shared_ptr<sdk::TencentAuthorization>& QQauth() const { return QQauth_; }

  private:
    // What one shareHandle call shares; later changes of the properties do not touch it.
    struct Request {
        bool isCutScreen = false;
        ui::ImagePtr shareImage;
        std::int64_t sharedType = WeChatSession;
        std::string title;
        std::string iconUrl;
        std::string sharedUrl;
        std::string shareId;
    };

    SharedTool() = default;
    void withThumbnail(const std::string& iconUrl, std::function<void(std::string thumbnail)> then);
    static std::string resourceThumbnail();
    static std::string pictureData(const ui::ImagePtr& image);
    void shareToWeixin(const Request& request, const std::string& thumbnail);
    void shareToQQ(const Request& request, const std::string& thumbnail);
    void report(const std::string& text);
    static void reportShare(const std::string& shareId, std::int64_t sharedType);

    std::shared_ptr<sdk::TencentAuthorization> QQauth_;
};

}  // namespace lumesca
