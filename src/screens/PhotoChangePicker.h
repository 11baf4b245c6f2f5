#pragma once

#include <memory>

#include "platform/sdk/ImagePickerController.h"

namespace lumesca {

// The editing photo picker of the avatar and child-photo changes: the rear camera in photo mode with its
// controls, or the photo library shown with `libraryTransition`. Nothing when the device lacks the source:
// presenting it would fail on the phone.
std::shared_ptr<sdk::ImagePickerController> makePhotoChangePicker(
    sdk::ImagePickerSourceType source, sdk::ModalTransitionStyle libraryTransition);

}  // namespace lumesca
