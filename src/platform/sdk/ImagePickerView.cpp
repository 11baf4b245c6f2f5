// The picker's screen: a bar with cancel and title over a grid of the album's photos, a tap picking one.

#include "platform/sdk/AssetGrid.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/sdk/PhotoLibrary.h"
#include "platform/ui/Color.h"

namespace sdk {

// Gives positions in the whole album, not in the grid: with a photo, a non-photo asset and another
// photo, it returns {0, 2}. An asset without its full image is left out, since a tap hands that
// image on. The camera source yields an empty list.
std::vector<std::size_t> ImagePickerController::shownPhotos() const {
    std::vector<std::size_t> shown;
    if (sourceType_ == ImagePickerSourceType::Camera) {
        return shown;
    }
    const auto& assets = PhotoLibrary::shared().assets();
    for (std::size_t index = 0; index < assets.size(); ++index) {
        if (assets[index].kind == AssetKind::Photo && assets[index].fullImage) {
            shown.push_back(index);
        }
    }
    return shown;
}

void ImagePickerController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    // The picker's own views keep these closures, so a strong reference would be a cycle that
    // never frees the picker.
    const std::weak_ptr<ImagePickerController> weak = selfAs(this);
    view()->addSubview(assetPickerGrid(shownPhotos(), [weak](AssetCell& tapped) {
        const auto picker = weak.lock();
        const auto& assets = PhotoLibrary::shared().assets();
        // The grid is filled once, at load, so the index is checked against the album as it is at
        // the tap.
        if (picker && tapped.albumIndex() < assets.size()) {
            const Asset& asset = assets[tapped.albumIndex()];
            picker->pick(asset.fullImage, nullptr, asset.referenceURL);
        }
    }));
    view()->addSubview(assetPickerBar("照片", [weak] {
        if (const auto picker = weak.lock()) {
            picker->cancel();
        }
    }));
}

}  // namespace sdk
