/*
 * Sends a campaign page to WeChat or QQ and turns the SDKs' answers into short texts for the page.
 * shareHandle copies the settings into a Request, withThumbnail fetches or substitutes the preview
 * picture, and shareToWeixin or shareToQQ builds the SDK message from both. A refused send goes to
 * the handler through report, an accepted one to reportShare, which calls the server for rewarded
 * pages only. WeChat's later answer arrives in onResp. These steps share one sharedHandle, so
 * texts go to the handler of the latest shareHandle call.
 */
#include "campaigns/SharedTool.h"

#include <array>

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"
#include "screens/WeChatAnswerHolder.h"

namespace lumesca {
namespace {

// Ids are compared as whole strings: "2800" matches, "28001" does not.
constexpr std::array<const char*, 4> kSharedToolRewardedPages{"2800", "2802", "20000", "20001"};

}  // namespace

std::shared_ptr<SharedTool> SharedTool::create() {
    // The constructor is private, which rules out std::make_shared. The tool must be owned by a
    // shared_ptr before it can be passed on as the QQ session delegate.
    std::shared_ptr<SharedTool> tool(new SharedTool());
    tool->QQauth_ = std::make_shared<sdk::TencentAuthorization>(
        kQQAppId, std::static_pointer_cast<sdk::TencentSessionDelegate>(tool));
    return tool;
}

SharedTool::~SharedTool() = default;

// ---- Texts ----

std::optional<std::string> SharedTool::handleSendResult(sdk::QQSendResult result) {
    switch (result) {
        case sdk::kQQNotInstalled:
            return "未安装手Q";
        case sdk::kQQApiNotSupported:
            return "API接口不支持";
        case sdk::kQQMessageTypeInvalid:
        case sdk::kQQMessageContentNull:
        case sdk::kQQMessageContentInvalid:
            return "发送参数错误";
        case sdk::kQQAppNotRegistered:
            return "App未注册";
        case sdk::kQQSendFailed:
            return "发送失败";
        // Any code not listed above counts as accepted, and shareToQQ then goes on to reportShare,
        // so a new failure code needs a case of its own.
        default:
            return std::nullopt;
    }
}

std::string SharedTool::weChatResultText(int errorCode) {
    switch (errorCode) {
        case sdk::kWeChatSuccess:
            return "成功";
        case sdk::kWeChatErrorCommon:
            return "普通错误类型";
        case sdk::kWeChatErrorUserCancel:
            return "用户点击取消并返回";
        default:
            return weChatRefusalText(errorCode).value_or(std::string());
    }
}

std::optional<std::string> SharedTool::weChatRefusalText(int errorCode) {
    switch (errorCode) {
        case sdk::kWeChatErrorSentFail:
            return "发送失败";
        case sdk::kWeChatErrorAuthDeny:
            return "授权失败";
        case sdk::kWeChatErrorUnsupport:
            return "微信不支持";
        default:
            return std::nullopt;
    }
}

std::string SharedTool::shareTypeText(std::int64_t sharedType) {
    switch (sharedType) {
        case WeChatSession:
            return "wx";
        case WeChatTimeline:
            return "wx_friend";
        case QQ:
            return "qq";
        case QZone:
            return "qqzone";
        default:
            return {};
    }
}

bool SharedTool::isRewardedShare(const std::string& shareId) {
    for (const char* page : kSharedToolRewardedPages) {
        if (shareId == page) {
            return true;
        }
    }
    return false;
}

// ---- Sharing ----

void SharedTool::shareHandle(ResultHandler handler) {
    // Stored before the range check, so a call with an unknown target still replaces the earlier
    // handler.
    sharedHandle = std::move(handler);
    // Relies on the targets being numbered from 0 to 3 without gaps; -1 or 4 ends here and the
    // handler is not called.
    if (sharedType < WeChatSession || sharedType > QZone) {
        return;
    }
    Request request{isCutScreen, shareImage, sharedType, title, iconUrl, sharedUrl, shareId};
    // Copied first because the call below moves the request into the callback, which would leave
    // its iconUrl unusable as the other argument.
    const std::string icon = request.iconUrl;
    // The callback holds the tool weakly, so a pending download does not keep it alive; if the
    // tool is gone by then, the share is dropped.
    withThumbnail(icon, [weak = weak_from_this(), request = std::move(request)](std::string thumbnail) {
        const auto tool = weak.lock();
        if (!tool) {
            return;
        }
        if (request.sharedType == WeChatSession || request.sharedType == WeChatTimeline) {
            tool->shareToWeixin(request, thumbnail);
        } else {
            tool->shareToQQ(request, thumbnail);
        }
    });
}

void SharedTool::withThumbnail(const std::string& icon, std::function<void(std::string thumbnail)> then) {
    if (icon.empty()) {
        // On this path the callback runs before withThumbnail returns.
        then(resourceThumbnail());
        return;
    }
    sdk::ImageDownloader::shared().download(
        icon, [icon, then = std::move(then)](const sdk::ImageDownloader::Result& result) {
            // A picture of exactly 30000 bytes still passes; one of 30001 is replaced by the app's
            // own, as is a result without an image or without data.
            if (!result.image || result.data.empty() || result.data.size() > kMaxThumbnailBytes) {
                LOG_DEBUG("the share thumbnail {} is unusable ({} bytes); the app's own is used", icon,
                          result.data.size());
                then(resourceThumbnail());
                return;
            }
            then(result.data);
        });
}

std::string SharedTool::resourceThumbnail() {
    const auto path = os::Bundle::main().resourcePath("headPic", "jpg");
    auto bytes = path ? os::readFile(*path) : std::nullopt;
    if (!bytes) {
        LOG_ERROR("the resource headPic.jpg is missing");
    }
    // A missing resource does not stop the share: it goes out with an empty thumbnail.
    return bytes.value_or(std::string());
}

// Gives an empty string when the image is null, has no bitmap or cannot be encoded, so callers
// send an empty picture and see no error.
std::string SharedTool::pictureData(const ui::ImagePtr& image) {
    if (!image || !image->bitmap()) {
        return {};
    }
    const auto jpeg = img::encodeJpeg(*image->bitmap(), kPictureQuality);
    return jpeg ? std::string(jpeg->begin(), jpeg->end()) : std::string();
}

void SharedTool::shareToWeixin(const Request& request, const std::string& thumbnail) {
    sdk::WeChatSendMessageRequest message;
    message.bText = false;
    message.message.thumbData = thumbnail;
    if (request.isCutScreen) {
        message.message.mediaObject = sdk::WeChatImageObject{pictureData(request.shareImage)};
    } else {
        message.message.title = request.title;
        message.message.mediaObject = sdk::WeChatWebPageObject{request.sharedUrl};
    }
    message.scene =
        request.sharedType == WeChatSession ? sdk::WeChatScene::Session : sdk::WeChatScene::Timeline;
    // Routed before sending, so that the answer to this request finds its way to onResp.
    // shared_from_this works only because create puts the tool in a shared_ptr.
    routeWeChatAnswerTo(std::static_pointer_cast<sdk::WeChatDelegate>(shared_from_this()));
    if (!sdk::WeChatApi::shared().sendReq(message)) {
        report(kWeChatRefused);
        return;
    }
    reportShare(request.shareId, request.sharedType);
}

void SharedTool::shareToQQ(const Request& request, const std::string& thumbnail) {
    sdk::QQSendRequest message;
    if (request.isCutScreen) {
        message.content = sdk::QQImageObject{pictureData(request.shareImage), thumbnail, request.title, ""};
    } else {
        // The preview is the thumbnail already fetched, so a broken or oversized icon gives the app's own.
        message.content = sdk::QQNewsObject{request.sharedUrl, request.title, "", "", thumbnail};
    }
    auto& qq = sdk::QQApi::shared();
    // Chat and QZone take the same message through different calls; shareHandle has already
    // limited the target, so anything but QQ here is QZone.
    const sdk::QQSendResult result =
        request.sharedType == QQ ? qq.sendReq(message) : qq.sendReqToQZone(message);
    if (const auto text = handleSendResult(result)) {
        report(*text);
        return;
    }
    reportShare(request.shareId, request.sharedType);
}

void SharedTool::onResp(const sdk::WeChatResponse& response) {
    if (response.kind != sdk::WeChatResponse::Kind::SendMessage) {
        return;
    }
    // A cancelled share, for example, gives "发送结果:用户点击取消并返回". The delegate below hears successes
    // and failures alike, after the handler.
    if (response.errCode != sdk::kWeChatSuccess) {
        report(fmt::format(kWeChatResultFormat, weChatResultText(response.errCode)));
    }
    if (const auto listener = delegate.lock()) {
        listener->shareToWeixinResult(response);
    }
}

void SharedTool::report(const std::string& text) {
    if (sharedHandle) {
        // shareHandle assigns sharedHandle, which would destroy the function while it is still
        // running; the local copy keeps it alive.
        const ResultHandler handler = sharedHandle;  // the handler may start another share
        handler(text);
    }
}

void SharedTool::shareSuccessBackHandle() {
    // Reads the properties as they stand now, unlike the send methods, which report the values
    // copied when their share began.
    reportShare(shareId, sharedType);
}

void SharedTool::reportShare(const std::string& shareId, std::int64_t sharedType) {
    if (!isRewardedShare(shareId)) {
        return;
    }
    HttpConnctionManager::sharedInstance().shareBackWithID_WithshareType_successedBlock_failedBolck(
        LoginUserUtil::userId(), shareTypeText(sharedType), [](const nlohmann::json&) {},
        [](const ApiOperationPtr&, const ApiError&) {});
}

}  // namespace lumesca
