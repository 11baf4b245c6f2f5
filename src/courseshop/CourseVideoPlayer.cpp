/*
 * Looks the player up by its class name in the registry on each call, so this code needs just the
 * entry interface; when none can be made, the url is logged and nothing is presented.
 */
#include "courseshop/CourseVideoPlayer.h"

#include "foundation/Log.h"
#include "platform/ui/ClassRegistry.h"
#include "screens/VideoPlayerEntry.h"
#include "screens/WebViewViewController.h"

namespace lumesca {

void presentCourseVideo(const std::shared_ptr<ui::ViewController>& presenter,
                        const std::optional<std::string>& title, const std::string& url) {
    const auto player =
        ui::ClassRegistry::shared().create<VideoPlayerEntry>(WebViewViewController::kVideoPlayerClass);
    if (!player) {
        LOG_WARN("no video player to play {}", url);
        return;
    }
    player->presentFromViewController_withTitle_url(presenter, title, url);
}

}  // namespace lumesca
