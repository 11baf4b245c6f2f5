/*
 * Keeps one process-wide function that supplies the shared page, and calls it anew on each
 * request.
 */
#include "screens/NewsDetailSharedResponder.h"

#include <utility>

#include "platform/sdk/WeChatMessages.h"

namespace lumesca {
namespace {

NewsDetailSharedResponder::SharedInstance& installedResponder() {
    static NewsDetailSharedResponder::SharedInstance installed;
    return installed;
}

}  // namespace

// A later install replaces the earlier function, and an empty one brings back the null answer.
void NewsDetailSharedResponder::install(SharedInstance sharedInstance) {
    installedResponder() = std::move(sharedInstance);
}

std::shared_ptr<sdk::WeChatDelegate> NewsDetailSharedResponder::sharedInstance() {
    const auto& installed = installedResponder();
    return installed ? installed() : nullptr;
}

}  // namespace lumesca
