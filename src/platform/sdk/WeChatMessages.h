#pragma once

#include <string>
#include <variant>

#include "platform/ui/Image.h"

namespace sdk {

// What the app hands to WeChat and what WeChat hands back. Byte payloads (encoded pictures) are strings.

// Where a message goes.
enum class WeChatScene { Session = 0, Timeline = 1, Favorite = 2 };

// A link to a web page.
struct WeChatWebPageObject {
    std::string webpageUrl;
    bool operator==(const WeChatWebPageObject&) const = default;
};

// A picture, encoded (JPEG or PNG).
struct WeChatImageObject {
    std::string imageData;
    bool operator==(const WeChatImageObject&) const = default;
};

// Content for the app itself, which WeChat passes back when a person opens it there.
struct WeChatAppExtendObject {
    std::string url;
    std::string extInfo;
    std::string fileData;
    bool operator==(const WeChatAppExtendObject&) const = default;
};

using WeChatMediaObject =
    std::variant<std::monostate, WeChatWebPageObject, WeChatImageObject, WeChatAppExtendObject>;

// A message with a title, a description, a thumbnail and one media object.
struct WeChatMediaMessage {
    std::string title;
    std::string description;
    ui::ImagePtr thumbImage;
    std::string thumbData;  // the thumbnail as encoded bytes
    WeChatMediaObject mediaObject;

    // The extra information of an app-content media object; empty for every other kind.
    std::string mediaExtInfo() const;
};

// A message sent to a WeChat chat, the timeline or the favourites: plain text when `bText` is set,
// otherwise `message`.
struct WeChatSendMessageRequest {
    bool bText = false;
    std::string text;
    WeChatMediaMessage message;
    WeChatScene scene = WeChatScene::Session;
};

// The error codes of WeChat's responses.
enum WeChatErrorCode : int {
    kWeChatSuccess = 0,
    kWeChatErrorCommon = -1,
    kWeChatErrorUserCancel = -2,
    kWeChatErrorSentFail = -3,
    kWeChatErrorAuthDeny = -4,
    kWeChatErrorUnsupport = -5,
};

// WeChat's answer to a request of the app, delivered when it returns to the app.
struct WeChatResponse {
    enum class Kind { SendMessage, Other };
    Kind kind = Kind::SendMessage;
    int errCode = kWeChatSuccess;
    std::string errStr;
};

// A request WeChat makes of the app when it opens it.
struct WeChatRequest {
    enum class Kind {
        GetMessage,   // WeChat asks the app for content to send
        ShowMessage,  // WeChat asks the app to show content a person opened
        Launch,       // WeChat starts the app from a message
        Other
    };
    Kind kind = Kind::Launch;
    WeChatMediaMessage message;  // for ShowMessage and Launch
};

// Receives WeChat's requests and responses for the app; both operations are optional.
class WeChatDelegate {
  public:
    virtual ~WeChatDelegate() = default;
    virtual void onReq(const WeChatRequest& /*request*/) {}
    virtual void onResp(const WeChatResponse& /*response*/) {}
};

}  // namespace sdk
