#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/QQMessages.h"

namespace sdk {

// The QQ open platform as the app sees it: sending a message to QQ, to QZone or to the person's computer,
// each answered at once with a result code, and the return URL QQ opens the app with.
//
// The app id is registered by creating a TencentAuthorization. Every send is recorded with its result; the
// result is worked out as QQ would (app not registered, QQ not installed, empty or unsuitable content) and
// otherwise is the one the test chose (kQQSent unless set). Main thread only.
class QQApi {
  public:
    struct Send {
        QQTarget target;
        QQSendRequest request;
        QQSendResult result;
    };

    static QQApi& shared();

    QQSendResult sendReq(const QQSendRequest& request);
    QQSendResult sendReqToQZone(const QQSendRequest& request);

    // Whether `url` is QQ's return URL for the registered app ("tencent<app id>://..."). Handled URLs are
    // recorded.
    bool handleOpenURL(std::string_view url);

    void registerApp(std::string appId) { appId_ = std::move(appId); }
    const std::string& registeredAppId() const { return appId_; }
    bool isQQInstalled() const { return installed_; }

    // Testing: QQ's side.
    void setQQInstalled(bool installed) { installed_ = installed; }
    // The result of sends QQ takes; nothing goes back to kQQSent.
    void setResult(std::optional<QQSendResult> result) { chosen_ = result; }
    const std::vector<Send>& sends() const { return sends_; }
    const std::vector<std::string>& handledURLs() const { return handledURLs_; }
    // Back to an unregistered SDK with QQ installed and nothing recorded.
    void reset();

  private:
    QQApi() = default;
    QQSendResult send(QQTarget target, const QQSendRequest& request);
    QQSendResult judge(QQTarget target, const QQSendRequest& request) const;

    std::string appId_;
    bool installed_ = true;
    std::optional<QQSendResult> chosen_;
    std::vector<Send> sends_;
    std::vector<std::string> handledURLs_;
};

}  // namespace sdk
