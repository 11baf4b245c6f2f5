/*
 * Works out the result of each send from the registered app id, the installed flag and the
 * message's content, and recognises QQ's return URLs. Both public sends go through send(), which
 * asks judge() and records the request with its result, refused ones included. An app id has to be
 * registered before a send can succeed or a return URL can match.
 */
#include "platform/sdk/QQApi.h"

#include <type_traits>
#include <utility>

#include "platform/net/HttpHeaders.h"
#include "platform/os/URLOpener.h"

namespace sdk {
namespace {

constexpr std::string_view kQQReturnSchemePrefix = "tencent";

bool hasContent(const QQApiObject& content) {
    return std::visit(
        [](const auto& object) {
            using Object = std::decay_t<decltype(object)>;
            if constexpr (std::is_same_v<Object, QQNewsObject>) {
                return !object.url.empty();
            } else if constexpr (std::is_same_v<Object, QQTextObject>) {
                return !object.text.empty();
            } else {
                // For pictures and files the bytes alone count; a title or preview without them is
                // still empty.
                return !object.data.empty();
            }
        },
        content);
}

}  // namespace

QQApi& QQApi::shared() {
    static QQApi instance;
    return instance;
}

QQSendResult QQApi::judge(QQTarget target, const QQSendRequest& request) const {
    // The first failing check decides, so with QQ missing and no app id the result is
    // kQQNotInstalled.
    if (!installed_) {
        return kQQNotInstalled;
    }
    if (appId_.empty()) {
        return kQQAppNotRegistered;
    }
    if (!hasContent(request.content)) {
        return kQQMessageContentNull;
    }
    const auto* file = std::get_if<QQFileObject>(&request.content);
    // An empty text to QZone never gets here: the content check has already answered
    // kQQMessageContentNull.
    if (target == QQTarget::QZone && (file || std::holds_alternative<QQTextObject>(request.content))) {
        return kQQMessageTypeInvalid;
    }
    if (file && file->cflag != 0 && file->cflag != kQQSendToComputer) {
        return kQQMessageContentInvalid;
    }
    return chosen_.value_or(kQQSent);
}

QQSendResult QQApi::send(QQTarget target, const QQSendRequest& request) {
    const QQSendResult result = judge(target, request);
    sends_.push_back({target, request, result});
    return result;
}

QQSendResult QQApi::sendReq(const QQSendRequest& request) {
    return send(QQTarget::QQ, request);
}

QQSendResult QQApi::sendReqToQZone(const QQSendRequest& request) {
    return send(QQTarget::QZone, request);
}

bool QQApi::handleOpenURL(std::string_view url) {
    if (appId_.empty() ||
        !net::equalsIgnoringCase(os::URLOpener::schemeOf(url), std::string(kQQReturnSchemePrefix) + appId_)) {
        return false;
    }
    handledURLs_.emplace_back(url);
    return true;
}

void QQApi::reset() {
    appId_.clear();
    installed_ = true;
    chosen_.reset();
    sends_.clear();
    handledURLs_.clear();
}

}  // namespace sdk
