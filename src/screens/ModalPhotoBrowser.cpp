/*
 * Opens a full-screen photo browser with a fixed set of options and fades it in. The style decides
 * just the lasting controls and the album flags. The photo source is passed on as a weak pointer,
 * so the caller has to keep it alive.
 */
#include "screens/ModalPhotoBrowser.h"

#include <algorithm>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "screens/AlbumPhotoBrowser.h"

namespace lumesca {
namespace {

constexpr double kModalPhotoBrowserFadeSeconds = 0.25;
constexpr double kModalPhotoBrowserStartAlpha = 0.2;

}  // namespace

void presentModalPhotoBrowser(ui::ViewController& host, std::weak_ptr<sdk::PhotoBrowserDelegate> photos,
                              std::size_t index, std::size_t count, ModalPhotoBrowserStyle style) {
    // This also protects count - 1 below, which would wrap to a huge index at zero.
    if (count == 0) {
        return;
    }
    auto browser = ui::make<AlbumPhotoBrowser>(std::move(photos));
    auto& options = browser->options();
    options.displayActionButton = true;
    options.displayNavArrows = false;
    options.displaySelectionButtons = false;
    options.alwaysShowControls = style.alwaysShowControls;
    options.zoomPhotosToFill = true;
    options.enableGrid = false;
    options.startOnGrid = false;
    options.enableSwipeToDismiss = true;
    options.delayToHideElements = 0;
    browser->isPresent = true;
    browser->isMyself = style.albumMarks;
    browser->isQXPhoto = style.albumMarks;
    // An index past the end opens the last photo: 7 of 5 becomes 4.
    browser->setCurrentPhotoIndex(std::min(index, count - 1));
    browser->view()->setAlpha(kModalPhotoBrowserStartAlpha);
    host.presentViewController(browser, true);
    const std::weak_ptr<ui::View> shown = browser->view();
    // The weak pointer lets the view go if the browser is closed before this block runs.
    ui::View::animate(kModalPhotoBrowserFadeSeconds, [shown] {
        if (const auto faded = shown.lock()) {
            faded->setAlpha(1);
        }
    });
}

}  // namespace lumesca
