/*
 * Takes a child's photo from choice to upload: start shows a camera-or-album sheet, present opens
 * the picker, and the picked image goes through upload, which reports the new URL to the changed_
 * callback. child_ and host_ carry the request between these steps. Handlers that outlive a call
 * hold this object weakly, so its owner must keep it alive until the reply arrives.
 */
#include "frame/MainParentViewControllerPhotoChange.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "foundation/DataImage.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "frame/MainViewControllerRequests.h"
#include "platform/img/JpegCodec.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "screens/PhotoChangePicker.h"

namespace lumesca {

void MainParentViewControllerPhotoChange::start(ui::ViewController& host,
                                                std::shared_ptr<LoginUserChildrenInfoDTO> child) {
    // Without a child no sheet appears, and the child and host of an earlier start stay in place.
    if (!child) {
        return;
    }
    child_ = std::move(child);
    const auto navigation = host.navigationController();
    // Held weakly so that a waiting sheet does not keep the screen alive; present gives up if the
    // host is gone.
    host_ = std::weak_ptr<ui::ViewController>(
        std::static_pointer_cast<ui::ViewController>(host.shared_from_this()));
    auto sheet = ui::make<ui::ActionSheet>("", std::string(kCancelButton), std::nullopt,
                                           std::vector<std::string>{kCameraButton, kAlbumButton});
    sheet->setTag(kSheetTag);
    sheet->setHandler([weak = weak_from_this()](ui::Alert& alert, int index) {
        auto self = weak.lock();
        if (!self || alert.tag() != kSheetTag) {
            return;
        }
        // Buttons are found by title, not by fixed position; cancel matches neither and simply
        // ends here.
        if (index == alert.indexOfButton(kCameraButton)) {
            self->present(sdk::ImagePickerSourceType::Camera);
        } else if (index == alert.indexOfButton(kAlbumButton)) {
            self->present(sdk::ImagePickerSourceType::PhotoLibrary);
        }
    });
    sheet->showInView(navigation ? navigation->view() : host.view());
}

void MainParentViewControllerPhotoChange::present(sdk::ImagePickerSourceType source) {
    const auto host = host_.lock();
    const auto picker = makePhotoChangePicker(source, sdk::ModalTransitionStyle::CrossDissolve);
    // Covers both a host that has gone away and a source for which no picker could be made.
    if (!host || !picker) {
        return;
    }
    picker->setDelegate(std::weak_ptr<sdk::ImagePickerControllerDelegate>(shared_from_this()));
    host->presentViewController(picker, true);
}

void MainParentViewControllerPhotoChange::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    picker.dismissViewController(true);
}

void MainParentViewControllerPhotoChange::imagePickerController_didFinishPickingMediaWithInfo(
    sdk::ImagePickerController& picker, const sdk::PickedMedia& media) {
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    picker.dismissViewController(true);
    // The user's edited version wins; the original is used only when there is none.
    upload(media.editedImage ? media.editedImage : media.originalImage);
}

void MainParentViewControllerPhotoChange::upload(const ui::ImagePtr& photo) {
    // Orientation is fixed before encoding because the JPEG is made from the bare bitmap, which
    // carries no orientation of its own.
    const ui::ImagePtr upright = DataImage::fixOrientation(photo);
    if (!upright || !upright->hasBitmap() || !child_) {
        return;
    }
    const auto jpeg = img::encodeJpeg(*upright->bitmap(), kJpegQuality);
    if (!jpeg) {
        return;
    }
    // The reply handler captures child by value: start may have replaced child_ by the time the
    // answer comes, and the URL must go to the child whose photo was sent.
    HttpConnctionManager::sharedInstance()
        .changeHeadPic_withUserId_withClassId_withType_successBlock_failedBolck(
            std::string(jpeg->begin(), jpeg->end()), child_->childrenId, child_->classId, kChildPhotoType,
            [weak = weak_from_this(), child = child_](const nlohmann::json& reply) {
                const auto self = weak.lock();
                if (!self || !MainViewControllerRequests::isAccepted(reply)) {
                    return;
                }
                const std::string url = stringForKey(reply, "imgurl");
                // Only an accepted reply with a URL is reported; otherwise the callback is not
                // called and the child's old photo stays.
                if (!url.empty() && self->changed_) {
                    self->changed_(child, url);
                }
            },
            [](const ApiOperationPtr&, const ApiError&) {});
}

}  // namespace lumesca
