#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace ui {
class Alert;
class AlertDelegate;
class Button;
class View;
class ViewController;
}  // namespace ui

namespace sdk {
class ImagePickerController;
class ImagePickerControllerDelegate;
struct PickedMedia;
}  // namespace sdk

namespace lumesca {

class ExpWebViewDeleagte;
class RoleButton;

// What other subsystems hand to the profile screens they make by class name.
class ProfileScreenEntry {
  public:
    // The tag of the avatar change's source sheet, and the key its saved picture link is stored under.
    static constexpr int kAvatarSourceSheetTag = 100;
    static constexpr const char* kHeadImageUrlKey = "userHeadImageUrl";

    virtual ~ProfileScreenEntry() = default;
    // "ClassNetViewController": the user type whose class-network usage it shows.
    virtual void setType(const std::string& /*userType*/) {}
};

// The side menu's role badge at `frame`. As a control it takes the menu's taps and is laid out like any
// other view; as the experience page's delegate it reloads its value when that page is left.
std::shared_ptr<RoleButton> makeRoleButton(ui::Rect frame);
std::shared_ptr<ui::Button> roleButtonAsControl(const std::shared_ptr<RoleButton>& button);
std::shared_ptr<ExpWebViewDeleagte> roleButtonAsExpDelegate(const std::shared_ptr<RoleButton>& button);

// The avatar change other screens offer (the side menu's), as the my tab makes it: for a visitor the
// refusal, else the source sheet answered by `delegate`; the sheet's answer, presenting the picker over
// `presenter`; the picker leaving; the picture chosen (nothing when the pick gave none); its upload, the
// user's details fetched while `tipView` shows the tips; and the details' good reply sent back with it.
void offerAvatarChange(const std::weak_ptr<ui::AlertDelegate>& delegate);
void answerAvatarSourceSheet(const ui::Alert& sheet, int index, ui::ViewController& presenter,
                             const std::weak_ptr<sdk::ImagePickerControllerDelegate>& delegate);
void avatarPickerLeaves(sdk::ImagePickerController& picker);
ui::ImagePtr chosenAvatar(sdk::ImagePickerController& picker, const sdk::PickedMedia& media);
void uploadAvatar(const ui::ImagePtr& picture, const std::weak_ptr<ui::View>& tipView);
void saveAvatarDetails(const ui::ImagePtr& picture, const nlohmann::json& details,
                       const std::weak_ptr<ui::View>& tipView);

// The teacher's experience page, telling `delegate` when it is left.
std::shared_ptr<ui::ViewController> makeExpWebPage(const std::shared_ptr<ExpWebViewDeleagte>& delegate);

}  // namespace lumesca
