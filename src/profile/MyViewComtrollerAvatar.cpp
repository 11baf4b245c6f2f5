/*
 * Lets the user replace their header picture from this tab. changeHeadicon puts up the source
 * sheet, the sheet's answer opens the picker, and the picked image is uploaded by saveDetail. The
 * picture travels from the pick to the upload in userImage_, while the rules of each step sit in
 * ProfileAvatarChange.
 */
#include "platform/os/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "profile/MyViewComtroller.h"
#include "profile/ProfileAvatarChange.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

void MyViewComtroller::changeHeadicon() {
    if (ProfileAvatarChange::refuseVisitor()) {
        return;
    }
    // Handed over weakly, so being the sheet's delegate does not by itself keep this controller
    // alive.
    ProfileAvatarChange::showSourceSheet(std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
}

void MyViewComtroller::alertClickedButtonAtIndex(ui::Alert& sheet, int index) {
    ProfileAvatarChange::answerSourceSheet(sheet, index, *this,
                                           std::weak_ptr<sdk::ImagePickerControllerDelegate>(selfAs(this)));
}

void MyViewComtroller::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    ProfileAvatarChange::pickerLeaves(picker);
}

void MyViewComtroller::imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                                           const sdk::PickedMedia& media) {
    auto picture = ProfileAvatarChange::pictureChosen(picker, media);
    // A pick without any image leaves the earlier userImage_ in place and sends nothing.
    if (!picture) {
        return;
    }
    userImage_ = std::move(picture);
    saveDetail();
}

void MyViewComtroller::saveDetail() {
    ProfileAvatarChange::upload(ProfileAvatarChange::jpegOf(userImage_), view());
}

void MyViewComtroller::parseReturnData(const nlohmann::json& reply) {
    // Encodes userImage_ afresh, so what is sent is the picture the field holds when the reply is
    // parsed.
    ProfileAvatarChange::saveDetails(ProfileAvatarChange::jpegOf(userImage_), reply, view());
}

void MyViewComtroller::updateUserImageMethod() {
    if (!iconHead_) {
        return;
    }
    const auto link = os::UserDefaults::standard()->stringForKey(ProfileAvatarChange::kHeadImageUrlKey);
    iconHead_->setImageForAllSDK_withDefaultImage(net::URL::withString(link.value_or("")),
                                                  ui::Image::named("avatar_defult.png"));
}

}  // namespace lumesca
