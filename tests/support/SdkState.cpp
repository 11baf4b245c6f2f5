#include "support/SdkState.h"

#include "platform/net/NetworkActivity.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Cache.h"
#include "platform/sdk/CloudPush.h"
#include "platform/sdk/ComposerAvailability.h"
#include "platform/sdk/HotPatchEngine.h"
#include "platform/sdk/ImageCache.h"
#include "platform/sdk/ImageDownloader.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/sdk/PhotoLibrary.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WeChatApi.h"

namespace lumesca::test {
namespace {

void resetStandIns() {
    sdk::WeChatApi::shared().reset();
    sdk::QQApi::shared().reset();
    sdk::CloudPush::shared().reset();
    sdk::Analytics::shared().reset();
    sdk::ComposerAvailability::shared().reset();
    sdk::ImagePickerController::resetAvailability();
    sdk::PhotoLibrary::shared().reset();
    sdk::HotPatchEngine::shared().reset();
    // Only the memory side is emptied here, and the maximum age is put back separately because
    // clearing pictures is not a change of setting.
    sdk::ImageCache::shared().clearMemory();
    sdk::ImageCache::shared().setMaxAge(sdk::ImageCache::kDefaultMaxAge);
    // The client and the hooks are dropped so that the downloader does not call into objects of a
    // finished test.
    sdk::ImageDownloader::shared().setHttpClient(nullptr);
    sdk::ImageDownloader::shared().setHeadersHook({});
    sdk::ImageDownloader::shared().setStillWantedHook({});
    sdk::Cache::shared().removeAllFromMemory();
    net::NetworkActivity::shared().setObserver({});
}

}  // namespace

ScopedSdkState::ScopedSdkState() {
    resetStandIns();
}

ScopedSdkState::~ScopedSdkState() {
    resetStandIns();
}

}  // namespace lumesca::test
