#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Image.h"
#include "profile/ProfileScreenEntry.h"

namespace ui {
class Alert;
class AlertDelegate;
class View;
class ViewController;
}  // namespace ui

namespace lumesca {

// The avatar change that the "my" tab and the side menu share: the visitor refusal, the source sheet, the
// picker, the scaling of the picked picture, and the upload that re-sends the user's details from
// "findUserMassge" with the new picture through "updateUserInfo". Main thread only.
namespace ProfileAvatarChange {

inline constexpr int kSourceSheetTag = ProfileScreenEntry::kAvatarSourceSheetTag;
inline constexpr int kCameraIndex = 0;
inline constexpr int kLibraryIndex = 1;
// Pictures with more pixels than this are redrawn at kSide x kSide before upload.
inline constexpr double kMaximumArea = 14400;
inline constexpr double kSide = 120;
inline constexpr double kJpegQuality = 0.5;
inline constexpr const char* kHeadImageUrlKey = ProfileScreenEntry::kHeadImageUrlKey;
inline constexpr const char* kNotForVisitorsText = "本功能仅对Lumesca用户开放，暂无法体验，谢谢！";
inline constexpr const char* kSaveFailedTip = "保存失败";

// Whether a save that carried a picture put it somewhere: the reply names the picture's place under "data".
// One that names none has not landed, whatever its codes say, and is told as a failure.
bool placedPicture(const nlohmann::json& reply);

// For a visitor: shows the refusal alert and answers true.
bool refuseVisitor();

// "选择更改头像方式" with "拍照", "相册" and "取消", tagged kSourceSheetTag, answered by `delegate`.
void showSourceSheet(const std::weak_ptr<ui::AlertDelegate>& delegate);

// The picker for a sheet answer: nothing for "取消" or a source the device lacks.
std::shared_ptr<sdk::ImagePickerController> pickerForSheetIndex(int index);

// Answers the source sheet: presents the chosen picker over `presenter`, reporting to `delegate`. Other
// alerts and "取消" do nothing.
void answerSourceSheet(const ui::Alert& sheet, int index, ui::ViewController& presenter,
                       const std::weak_ptr<sdk::ImagePickerControllerDelegate>& delegate);

// Light status bar, then the picker goes.
void pickerLeaves(sdk::ImagePickerController& picker);

// The picker goes; the picture it gave, ready for upload (see pictureFromPick).
ui::ImagePtr pictureChosen(sdk::ImagePickerController& picker, const sdk::PickedMedia& media);

// The edited picture, else the original, redrawn at 120 x 120 when larger; nothing when neither exists.
ui::ImagePtr pictureFromPick(const sdk::PickedMedia& media);

// The picture as JPEG at quality 0.5; nothing for a picture without pixels.
std::optional<std::string> jpegOf(const ui::ImagePtr& picture);

// The sex code "updateUserInfo" is sent for a sex word of the user's record: "1" for "男", "2" for the other
// word, and empty when the record has none, so that an avatar change never sets a sex the user did not give.
std::string sexCodeOf(const std::string& sexWord);

// Fetches the user's details and sends them back with `picture` (saveDetails); the tips show over `tipView`
// while it lives. A good save stores the new link under "userHeadImageUrl" and posts UpdateUseImage and
// KEY_REFRESH_CONTACTS.
void upload(const std::optional<std::string>& picture, const std::weak_ptr<ui::View>& tipView);
// The details' good reply sent back with `picture` through "updateUserInfo"; nothing for a reply without
// "data".
void saveDetails(const std::optional<std::string>& picture, const nlohmann::json& reply,
                 const std::weak_ptr<ui::View>& tipView);

// The end of every avatar save ("updateUserInfo" or "updateUserSettingNew"): the image cache forgets the
// reply's "data" link; then the caches are emptied and a new link stored and announced. `whenCleared` runs
// once the cache's removal finished. A link saved for an account that has left by then is neither stored nor
// announced.
void applySavedAvatarLink(const nlohmann::json& reply, std::function<void()> whenCleared);

}  // namespace ProfileAvatarChange

}  // namespace lumesca
