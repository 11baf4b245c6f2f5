#include "frame/SideslipViewController.h"
#include "platform/ui/Alert.h"
#include "profile/ProfileAvatarChange.h"

namespace lumesca {

void SideslipViewController::changeImageBtnActionSideslipViewDelegate(ui::Control& /*button*/) {
    if (ProfileAvatarChange::refuseVisitor()) {
        return;
    }
    ProfileAvatarChange::showSourceSheet(std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
}

void SideslipViewController::alertClickedButtonAtIndex(ui::Alert& sheet, int index) {
    ProfileAvatarChange::answerSourceSheet(sheet, index, *this,
                                           std::weak_ptr<sdk::ImagePickerControllerDelegate>(selfAs(this)));
}

void SideslipViewController::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    ProfileAvatarChange::pickerLeaves(picker);
}

void SideslipViewController::imagePickerController_didFinishPickingMediaWithInfo(
    sdk::ImagePickerController& picker, const sdk::PickedMedia& media) {
    auto picture = ProfileAvatarChange::pictureChosen(picker, media);
    if (!picture) {
        return;
    }
    userImage_ = std::move(picture);
    ProfileAvatarChange::upload(ProfileAvatarChange::jpegOf(userImage_), view());
}

}  // namespace lumesca
