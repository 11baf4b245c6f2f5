/*
 * Opens the system photo picker on the library or the camera. Both entry points share
 * presentPhotoPicker, which sets the picker up completely before showing it; the camera one first
 * checks that the device has a camera.
 */
#include "foundation/LocalImageHelper.h"

#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

namespace lumesca {
namespace {

std::shared_ptr<sdk::ImagePickerController> presentPhotoPicker(
    const std::shared_ptr<ui::ViewController>& screen, sdk::ImagePickerSourceType source) {
    auto picker = ui::make<sdk::ImagePickerController>();
    picker->setSourceType(source);
    picker->setMediaTypes({sdk::kMediaTypeImage});
    picker->setAllowsEditing(true);
    if (source == sdk::ImagePickerSourceType::Camera) {
        picker->setCameraCaptureMode(sdk::CameraCaptureMode::Photo);
    }
    // Without a screen the picker is still set up and returned, but nothing presents it.
    if (screen) {
        // The cast gives null when the screen does not implement the delegate interface; the
        // picker is then shown without a delegate.
        picker->setDelegate(std::dynamic_pointer_cast<sdk::ImagePickerControllerDelegate>(screen));
        screen->presentViewController(picker, true);
    }
    return picker;
}

}  // namespace

std::shared_ptr<sdk::ImagePickerController> LocalImageHelper::selectPhotoFromLibray(
    const std::shared_ptr<ui::ViewController>& screen) {
    return presentPhotoPicker(screen, sdk::ImagePickerSourceType::PhotoLibrary);
}

std::shared_ptr<sdk::ImagePickerController> LocalImageHelper::selectPhotoFromCamera(
    const std::shared_ptr<ui::ViewController>& screen) {
    if (!sdk::ImagePickerController::isSourceTypeAvailable(sdk::ImagePickerSourceType::Camera)) {
        ui::make<ui::AlertView>("提示", "该设备没有拍照功能", "知道了", std::vector<std::string>{})->show();
        return nullptr;
    }
    return presentPhotoPicker(screen, sdk::ImagePickerSourceType::Camera);
}

}  // namespace lumesca
