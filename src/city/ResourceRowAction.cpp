/*
 * Sends a tapped resource either to the in-app player or to the system, depending on the button's
 * title, after checking its address.
 */
#include "city/ResourceRowAction.h"

#include "city/ResourceCell.h"
#include "city/ResourceModel.h"
#include "foundation/Log.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ViewController.h"
#include "screens/VideoPlayerEntry.h"

namespace lumesca {

void ResourceRowAction::perform(const std::shared_ptr<ui::ViewController>& presenter, const ResourceModel& model,
                                const std::string& buttonTitle, const std::optional<std::string>& playerTitle) {
    const std::string& address = model.resReview_file_path;
    const std::string scheme = os::URLOpener::schemeOf(address);
    // Checked ahead of both branches, so neither the player nor the system gets an address with
    // another scheme.
    if (scheme != "http" && scheme != "https") {
        LOG_WARN("refused the resource address {}: not http or https", address);
        return;
    }
    if (buttonTitle == ResourceCell::kWatch) {
        // The player is created by its registered name, so this code depends on the entry
        // interface alone.
        const auto player = ui::ClassRegistry::shared().create<VideoPlayerEntry>(kVideoPlayerClass);
        if (!player) {
            LOG_WARN("no video player to play {}", address);
            return;
        }
        player->presentFromViewController_withTitle_url(presenter, playerTitle, address);
        // Without this return the system would open the video as well.
        return;
    }
    os::URLOpener::shared().openURL(address);
}

}  // namespace lumesca
