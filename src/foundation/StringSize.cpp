/*
 * Measures a remote picture by having the shared image manager load it, either blocking or with a
 * callback; no picture counts as zero size.
 */
#include "foundation/StringSize.h"

#include <utility>

#include "platform/sdk/WebImageManager.h"

namespace lumesca::StringSize {
namespace {

ui::Size stringSizeOf(const ui::ImagePtr& picture) {
    return picture ? picture->size() : ui::Size{};
}

}  // namespace

ui::Size pictureSizeWithSelf(const std::string& url) {
    return stringSizeOf(sdk::WebImageManager::shared().loadNow(url));
}

void pictureSizeWithBlock(const std::string& url, std::function<void(ui::Size size)> completion) {
    sdk::WebImageManager::shared().load(
        url, [completion = std::move(completion)](const sdk::WebImageOutcome& outcome) {
            // Calling an empty std::function throws, so a missing completion is skipped.
            if (completion) {
                completion(stringSizeOf(outcome.image));
            }
        });
}

}  // namespace lumesca::StringSize
