/*
 * Gives other screens the role badge, the avatar change and the experience page while they know
 * the profile types only by forward declaration. The functions keep no state and forward to
 * RoleButton, ProfileAvatarChange or ExpWebViewController. An avatar change runs from the offer
 * through the sheet's answer to the chosen picture, which the caller keeps and hands in again for
 * the upload and for saving the details.
 */
#include "profile/ProfileScreenEntry.h"

#include "profile/ExpWebViewController.h"
#include "profile/ProfileAvatarChange.h"
#include "profile/RoleButton.h"

namespace lumesca {

std::shared_ptr<RoleButton> makeRoleButton(ui::Rect frame) {
    return RoleButton::initWithFrame(frame);
}

// The conversion to a base class needs RoleButton's full definition, which callers lack. The
// result shares ownership of the same badge.
std::shared_ptr<ui::Button> roleButtonAsControl(const std::shared_ptr<RoleButton>& button) {
    return button;
}

std::shared_ptr<ExpWebViewDeleagte> roleButtonAsExpDelegate(const std::shared_ptr<RoleButton>& button) {
    return button;
}

void offerAvatarChange(const std::weak_ptr<ui::AlertDelegate>& delegate) {
    // A true result means the visitor was refused, so no sheet follows.
    if (!ProfileAvatarChange::refuseVisitor()) {
        ProfileAvatarChange::showSourceSheet(delegate);
    }
}

void answerAvatarSourceSheet(const ui::Alert& sheet, int index, ui::ViewController& presenter,
                             const std::weak_ptr<sdk::ImagePickerControllerDelegate>& delegate) {
    ProfileAvatarChange::answerSourceSheet(sheet, index, presenter, delegate);
}

void avatarPickerLeaves(sdk::ImagePickerController& picker) {
    ProfileAvatarChange::pickerLeaves(picker);
}

ui::ImagePtr chosenAvatar(sdk::ImagePickerController& picker, const sdk::PickedMedia& media) {
    return ProfileAvatarChange::pictureChosen(picker, media);
}

void uploadAvatar(const ui::ImagePtr& picture, const std::weak_ptr<ui::View>& tipView) {
    ProfileAvatarChange::upload(ProfileAvatarChange::jpegOf(picture), tipView);
}

void saveAvatarDetails(const ui::ImagePtr& picture, const nlohmann::json& details,
                       const std::weak_ptr<ui::View>& tipView) {
    // The JPEG is made again from the picture, since uploadAvatar hands none back.
    ProfileAvatarChange::saveDetails(ProfileAvatarChange::jpegOf(picture), details, tipView);
}

std::shared_ptr<ui::ViewController> makeExpWebPage(const std::shared_ptr<ExpWebViewDeleagte>& delegate) {
    auto page = ExpWebViewController::initWithUrl(ExpWebViewController::pageUrl());
    page->delegate = delegate;
    return page;
}

}  // namespace lumesca
