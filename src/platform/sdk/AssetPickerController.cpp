/*
 * Holds the picker's choice as album indexes and turns them into items only when the person
 * finishes. The list of shown items and the check on a tap use the same filter test, so an item
 * the filter hides cannot be selected. Finishing and cancelling both go to the delegate, which is
 * held weakly and may be gone by then.
 */
#include "platform/sdk/AssetPickerController.h"

#include <algorithm>

namespace sdk {

void AssetPickerControllerDelegate::assetPickerControllerDidCancel(AssetPickerController& picker) {
    picker.dismissViewController(true);
}

bool AssetPickerController::isShown(const Asset& asset) const {
    switch (filter_) {
        case AssetsFilter::AllPhotos:
            return asset.kind == AssetKind::Photo;
        case AssetsFilter::AllVideos:
            return asset.kind == AssetKind::Video;
        case AssetsFilter::AllAssets:
            return true;
    }
    // Reached only by a value that is none of the named filters, which then shows nothing.
    return false;
}

std::vector<std::size_t> AssetPickerController::shownAssets() const {
    std::vector<std::size_t> shown;
    const auto& assets = PhotoLibrary::shared().assets();
    for (std::size_t index = 0; index < assets.size(); ++index) {
        if (isShown(assets[index])) {
            shown.push_back(index);
        }
    }
    return shown;
}

bool AssetPickerController::select(std::size_t albumIndex) {
    const auto& assets = PhotoLibrary::shared().assets();
    // The range test must come first, since the next one reads the album at that index. A maximum
    // of 0 or less refuses every item.
    if (albumIndex >= assets.size() || !isShown(assets[albumIndex]) ||
        std::find(selection_.begin(), selection_.end(), albumIndex) != selection_.end() ||
        static_cast<int>(selection_.size()) >= maximum_) {
        return false;
    }
    selection_.push_back(albumIndex);
    return true;
}

bool AssetPickerController::deselect(std::size_t albumIndex) {
    return std::erase(selection_, albumIndex) > 0;
}

bool AssetPickerController::finish() {
    auto listener = delegate();
    if (!listener || (selection_.empty() && !allowsEmpty_)) {
        return false;
    }
    // Sorts a copy, so selection() keeps the tap order: taps on 7, 2, 5 are reported as 2, 5, 7.
    auto ordered = selection_;
    std::sort(ordered.begin(), ordered.end());
    const auto& assets = PhotoLibrary::shared().assets();
    std::vector<Asset> picked;
    for (const auto index : ordered) {
        // Indexes were checked when tapped; one now past the end of the album is skipped.
        if (index < assets.size()) {
            picked.push_back(assets[index]);
        }
    }
    // The delegate may dismiss the picker during the call, so this reference holds it until the
    // call returns.
    const auto keepAlive = selfAs(this);
    listener->assetPickerController_didFinishPickingAssets(*this, picked);
    return true;
}

bool AssetPickerController::cancel() {
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate()) {
        listener->assetPickerControllerDidCancel(*this);
    } else {
        dismissViewController(true);
    }
    return true;
}

}  // namespace sdk
