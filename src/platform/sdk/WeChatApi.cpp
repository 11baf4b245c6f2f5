/*
 * Plays the messaging service inside the process: requests that pass the checks are appended to a
 * list, and answers wait in a numbered map until the URL carrying their number is opened.
 * makeReturnURL files an answer and builds that URL; handleOpenURL reads the number back, takes
 * the answer out and calls the delegate. Both use appId_ as it is at that moment, so registration
 * comes first.
 */
#include "platform/sdk/WeChatApi.h"

#include <utility>

#include "platform/sdk/ReturnURL.h"

namespace sdk {
namespace {
constexpr std::string_view kWeChatReturnHost = "wechat";
}  // namespace

WeChatApi& WeChatApi::shared() {
    static WeChatApi instance;
    return instance;
}

bool WeChatApi::registerApp(std::string appId, std::string description) {
    if (appId.empty()) {
        return false;
    }
    appId_ = std::move(appId);
    description_ = std::move(description);
    return true;
}

bool WeChatApi::isWellFormed(const WeChatSendMessageRequest& request) {
    if (request.bText) {
        return !request.text.empty();
    }
    const auto& message = request.message;
    // The thumbnail limit holds for every media kind: 32768 bytes pass, 32769 do not.
    if (std::holds_alternative<std::monostate>(message.mediaObject) ||
        message.thumbData.size() > kMaxThumbnailBytes) {
        return false;
    }
    if (const auto* picture = std::get_if<WeChatImageObject>(&message.mediaObject)) {
        return !picture->imageData.empty() && picture->imageData.size() <= kMaxImageBytes;
    }
    if (const auto* page = std::get_if<WeChatWebPageObject>(&message.mediaObject)) {
        return !page->webpageUrl.empty();
    }
    // App content passes whatever its fields hold, even if they are all empty.
    return true;
}

bool WeChatApi::sendReq(const WeChatSendMessageRequest& request) {
    if (appId_.empty() || !installed_ || !isWellFormed(request)) {
        return false;
    }
    sent_.push_back(request);
    return true;
}

bool WeChatApi::handleOpenURL(std::string_view url, const std::shared_ptr<WeChatDelegate>& delegate) {
    const auto number = returnURLAnswer(url, appId_, kWeChatReturnHost);
    // Without a delegate the answer stays in the map, so the same URL can still be delivered
    // later.
    if (!number || !delegate) {
        return false;
    }
    const auto found = answers_.find(*number);
    if (found == answers_.end()) {
        return false;
    }
    // The answer leaves the map before the delegate runs, so a delegate that opens the same URL
    // again gets false, and one that calls reset() does not destroy what it is reading.
    const Answer answer = std::move(found->second);
    answers_.erase(found);
    if (const auto* response = std::get_if<WeChatResponse>(&answer)) {
        delegate->onResp(*response);
    } else {
        delegate->onReq(std::get<WeChatRequest>(answer));
    }
    return true;
}

std::string WeChatApi::makeReturnURL(Answer answer) {
    const auto number = nextAnswer_++;
    answers_.emplace(number, std::move(answer));
    return sdk::makeReturnURL(appId_, kWeChatReturnHost, number);
}

std::string WeChatApi::returnURL(WeChatResponse response) {
    return makeReturnURL(std::move(response));
}

std::string WeChatApi::returnURL(WeChatRequest request) {
    return makeReturnURL(std::move(request));
}

void WeChatApi::reset() {
    appId_.clear();
    description_.clear();
    installed_ = true;
    sent_.clear();
    // nextAnswer_ keeps counting: if 1 and 2 were given out before, the next answer is 3, and an
    // old URL cannot pick up a new answer.
    answers_.clear();
}

}  // namespace sdk
