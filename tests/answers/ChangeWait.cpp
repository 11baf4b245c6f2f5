/*
 * Searches a view tree by accessibility label, and carries a presented album picker from a newly
 * added photo to its dismissal.
 */
#include "ChangeWait.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "ChangeAnswerFixture.h"
#include "platform/img/Bitmap.h"
#include "platform/sdk/AssetPickerController.h"
#include "platform/sdk/PhotoLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace lumesca::test {

std::shared_ptr<ui::View> labelledView(const std::shared_ptr<ui::View>& root, std::string_view label) {
    if (!root) {
        return nullptr;
    }
    // A view is tested before its subviews, so a container wins over a child with the same label.
    if (root->accessibilityLabel() == label) {
        return root;
    }
    for (const auto& subview : root->subviews()) {
        if (auto found = labelledView(subview, label)) {
            return found;
        }
    }
    return nullptr;
}

bool pickAlbumPhoto(ChangeAnswerFixture& stage, ui::ViewController& presenter) {
    img::Bitmap bitmap(60, 40);
    // Added before the picker is looked up, so the photo stays in the shared library even when
    // this returns false.
    sdk::PhotoLibrary::shared().addAsset(sdk::Asset{
        sdk::AssetKind::Photo, ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(bitmap))),
        "class-photo"});
    const auto album =
        std::dynamic_pointer_cast<sdk::AssetPickerController>(presenter.presentedViewController());
    // The order matters: the cast gives null for no picker or another controller, and the empty
    // check guards back().
    if (!album || album->shownAssets().empty() || !album->select(album->shownAssets().back()) ||
        !album->finish()) {
        return false;
    }
    // Gives the dismissal a second on the driver's clock before the presenter is checked.
    stage.driver->advance(1.0);
    return presenter.presentedViewController() == nullptr;
}

}  // namespace lumesca::test
