/*
 * Takes a new avatar from the tap on the picture to the upload, with the container as delegate of
 * both the source sheet and the picker. The shared avatar functions do the work; userImage_
 * carries the chosen picture between the steps.
 */
#include "frame/SideslipViewController.h"
#include "platform/ui/Alert.h"
#include "profile/ProfileScreenEntry.h"

namespace lumesca {

void SideslipViewController::changeImageBtnActionSideslipViewDelegate(ui::Control& /*button*/) {
    offerAvatarChange(std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
}

void SideslipViewController::alertClickedButtonAtIndex(ui::Alert& sheet, int index) {
    answerAvatarSourceSheet(sheet, index, *this,
                            std::weak_ptr<sdk::ImagePickerControllerDelegate>(selfAs(this)));
}

void SideslipViewController::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    avatarPickerLeaves(picker);
}

void SideslipViewController::imagePickerController_didFinishPickingMediaWithInfo(
    sdk::ImagePickerController& picker, const sdk::PickedMedia& media) {
    auto picture = chosenAvatar(picker, media);
    if (!picture) {
        return;
    }
    // Stored first because saveDetail uploads whatever userImage_ holds. When no picture comes
    // back, the earlier one stays.
    userImage_ = std::move(picture);
    saveDetail();
}

void SideslipViewController::saveDetail() {
    uploadAvatar(userImage_, view());
}

void SideslipViewController::parseReturnData(const nlohmann::json& reply) {
    saveAvatarDetails(userImage_, reply, view());
}

}  // namespace lumesca
