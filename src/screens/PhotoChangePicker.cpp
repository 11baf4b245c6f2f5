/*
 * Builds a photo picker for one source, or returns null when that source is unavailable, so
 * callers must check before presenting.
 */
#include "screens/PhotoChangePicker.h"

namespace lumesca {

std::shared_ptr<sdk::ImagePickerController> makePhotoChangePicker(
    sdk::ImagePickerSourceType source, sdk::ModalTransitionStyle libraryTransition) {
    if (!sdk::ImagePickerController::isSourceTypeAvailable(source)) {
        return nullptr;
    }
    auto picker = ui::make<sdk::ImagePickerController>();
    picker->setSourceType(source);
    picker->setAllowsEditing(true);
    // The camera settings follow setSourceType and apply to the camera alone, where
    // libraryTransition is ignored.
    if (source == sdk::ImagePickerSourceType::Camera) {
        picker->setCameraDevice(sdk::CameraDevice::Rear);
        picker->setCameraCaptureMode(sdk::CameraCaptureMode::Photo);
        picker->setShowsCameraControls(true);
    } else {
        picker->setModalTransitionStyle(libraryTransition);
    }
    return picker;
}

}  // namespace lumesca
