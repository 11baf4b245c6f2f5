/*
 * Registers the app id with the shared QQApi and passes return URLs on to it.
 */
#include "platform/sdk/TencentAuthorization.h"

#include <utility>

#include "platform/sdk/QQApi.h"

namespace sdk {

TencentAuthorization::TencentAuthorization(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {
    // Reads the member because the parameter has been moved from. A later object's id replaces
    // this one in QQApi.
    QQApi::shared().registerApp(appId_);
}

bool TencentAuthorization::handleOpenURL(std::string_view url) {
    return QQApi::shared().handleOpenURL(url);
}

}  // namespace sdk
