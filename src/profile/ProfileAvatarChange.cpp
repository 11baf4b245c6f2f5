/*
 * Carries an avatar change from the source sheet to a stored link. The sheet's answer becomes a
 * picker, the pick a scaled picture and then JPEG bytes. upload fetches the user's details,
 * saveDetails sends them back with the picture, and applySavedAvatarLink clears the caches before
 * it stores and announces the link. No state is kept here between calls: the caller holds the
 * picture and passes weak handles to its view, so a screen that closes during a save loses its
 * tips but does not stop the save.
 */
#include "profile/ProfileAvatarChange.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/AccountLeftovers.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/ImageScale.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/img/JpegCodec.h"
#include "platform/net/URLCache.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageCache.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "profile/PersonalDetailModel.h"
#include "screens/PhotoChangePicker.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca::ProfileAvatarChange {
namespace {

void avatarChangeTip(const std::weak_ptr<ui::View>& tipView, const std::string& text) {
    // Replies can arrive after the screen has gone; the tip is then dropped.
    if (auto view = tipView.lock()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view, 1);
    }
}

// A saved link waiting for the image cache to let go of the old picture. An account that leaves meanwhile
// takes the link with it: it must not become the next person's header picture.
struct AvatarChangeLinkToStore {
    // Goes from false to true once and is not reset. The cache removal's callback reads it just
    // before storing the link.
    bool accountLeft = false;
    // Kept inside the link object, so the registration lives exactly as long as the link waits.
    AccountLeftovers::Registration leftover;

    void leftWithTheAccount() { accountLeft = true; }
};

std::shared_ptr<AvatarChangeLinkToStore> avatarChangeLinkToStore() {
    auto link = std::make_shared<AvatarChangeLinkToStore>();
    // Filled in after construction because the registration needs the shared pointer to the object
    // it reports to.
    link->leftover = AccountLeftovers::shared().whenAccountEnds(AccountLeftover::AvatarChange, link,
                                                                &AvatarChangeLinkToStore::leftWithTheAccount);
    return link;
}

}  // namespace

bool placedPicture(const nlohmann::json& reply) {
    return uploadedPath(reply, "data").has_value();
}

bool refuseVisitor() {
    if (!LoginUserUtil::isVisitor()) {
        return false;
    }
    CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", kNotForVisitorsText, "确认",
                                                                     std::nullopt)
        ->show();
    return true;
}

void showSourceSheet(const std::weak_ptr<ui::AlertDelegate>& delegate) {
    // The order of the two titles must agree with kCameraIndex and kLibraryIndex, by which
    // pickerForSheetIndex reads the answer.
    auto sheet = ui::make<ui::ActionSheet>("选择更改头像方式", "取消", std::nullopt,
                                           std::vector<std::string>{"拍照", "相册"});
    sheet->setTag(kSourceSheetTag);
    sheet->setDelegate(delegate);
    sheet->show();
}

std::shared_ptr<sdk::ImagePickerController> pickerForSheetIndex(int index) {
    sdk::ImagePickerSourceType source;
    if (index == kCameraIndex) {
        source = sdk::ImagePickerSourceType::Camera;
    } else if (index == kLibraryIndex) {
        source = sdk::ImagePickerSourceType::PhotoLibrary;
    } else {
        return nullptr;
    }
    auto picker = makePhotoChangePicker(source, sdk::ModalTransitionStyle::FlipHorizontal);
    // The null is passed on to the caller, and answerSourceSheet then presents nothing.
    if (!picker) {
        LOG_WARN("image source {} is not available", static_cast<int>(source));
    }
    return picker;
}

void answerSourceSheet(const ui::Alert& sheet, int index, ui::ViewController& presenter,
                       const std::weak_ptr<sdk::ImagePickerControllerDelegate>& delegate) {
    // The delegate can receive answers from other alerts too. Without the tag test, index 0 of any
    // of them would open the camera.
    if (sheet.tag() != kSourceSheetTag) {
        return;
    }
    if (const auto picker = pickerForSheetIndex(index)) {
        picker->setDelegate(delegate);
        presenter.presentViewController(picker, true);
    }
}

ui::ImagePtr pictureChosen(sdk::ImagePickerController& picker, const sdk::PickedMedia& media) {
    // Dismissed before the pick is looked at, so the picker closes even when it brought no image.
    pickerLeaves(picker);
    return pictureFromPick(media);
}

void pickerLeaves(sdk::ImagePickerController& picker) {
    // Both ways out, a pick and a cancel, pass through here, so the light style is set after
    // either.
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    picker.dismissViewController(true);
}

// A small picture is uploaded as it is: scaling it would not make it smaller.
ui::ImagePtr pictureFromPick(const sdk::PickedMedia& media) {
    const ui::ImagePtr picked = media.editedImage ? media.editedImage : media.originalImage;
    if (!picked) {
        return nullptr;
    }
    const ui::Size size = picked->size();
    // The area decides, not the sides: 200 x 100 is 20000 and gets redrawn, while 160 x 90 is
    // exactly 14400 and 300 x 40 only 12000, so both stay as they are.
    return size.width * size.height > kMaximumArea ? ImageScale::scaleToSize(picked, {kSide, kSide}) : picked;
}

std::optional<std::string> jpegOf(const ui::ImagePtr& picture) {
    // Covers a missing picture as well as one without a bitmap. Neither stops upload, which takes
    // the empty result as its `picture`.
    if (!picture || !picture->bitmap()) {
        return std::nullopt;
    }
    auto bytes = img::encodeJpeg(*picture->bitmap(), kJpegQuality);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::string sexCodeOf(const std::string& sexWord) {
    if (sexWord.empty()) {
        return "";
    }
    // Reverses the decoding in PersonalDetailModel by comparing with the same constant: "1" was
    // read as "男" and goes back as "1".
    return sexWord == PersonalDetailModel::kMaleWord ? "1" : "2";
}

void saveDetails(const std::optional<std::string>& picture, const nlohmann::json& reply,
                 const std::weak_ptr<ui::View>& tipView) {
    // Ends without a tip and without a request.
    if (!reply.is_object() || !reply.contains("data")) {
        return;
    }
    PersonalDetailModel details;
    details.encodeFromDictionary(reply.at("data"));
    // The request takes the name, sex, birthday and mail beside the picture, so the values just
    // fetched are sent back with it.
    HttpConnctionManager::sharedInstance()
        .updateUserInfo_userNickName_userSex_userBirthday_userMail_successedBlock_failedBolck(
            picture, details.name, sexCodeOf(details.sex), details.birthday, details.email,
            [tipView](const nlohmann::json& saved) {
                if (!isReplySuccess(saved)) {
                    avatarChangeTip(tipView, replyRefusalText(saved));
                    return;
                }
                // Must come before the link is applied. A success code without a place would
                // otherwise empty the caches and show the server's message although no new link
                // was stored.
                if (!placedPicture(saved)) {
                    LOG_ERROR("the avatar was taken with no place named for it");
                    avatarChangeTip(tipView, kSaveFailedTip);
                    return;
                }
                // No whenCleared is given, so the tip below does not depend on the cache removal
                // having finished.
                applySavedAvatarLink(saved, {});
                avatarChangeTip(tipView, stringForKey(saved, "msg"));
            },
            [tipView](const ApiOperationPtr&, const ApiError&) { avatarChangeTip(tipView, kSaveFailedTip); });
}

void upload(const std::optional<std::string>& picture, const std::weak_ptr<ui::View>& tipView) {
    HttpConnctionManager::sharedInstance().getPersonalInfo_successedBlock_failedBolck(
        LoginUserUtil::userId(),
        [picture, tipView](const nlohmann::json& reply) {
            if (isReplySuccess(reply)) {
                saveDetails(picture, reply, tipView);
            } else {
                // A refused fetch and a failed request get different texts; in both cases nothing
                // is sent to the server for saving.
                avatarChangeTip(tipView, "更新失败");
            }
        },
        [tipView](const ApiOperationPtr&, const ApiError&) { avatarChangeTip(tipView, "请求失败"); });
}

void applySavedAvatarLink(const nlohmann::json& reply, std::function<void()> whenCleared) {
    const std::string avatarUrl = stringForKey(reply, "data");
    // Made before the removal starts, so that an account ending while it runs is noticed. The
    // callback's copy keeps the link and its registration alive until then.
    const auto link = avatarChangeLinkToStore();
    sdk::ImageCache::shared().removeImage(
        avatarUrl, true, [avatarUrl, link, whenCleared = std::move(whenCleared)] {
            // Emptied before the notices go out, so that views redrawing on them do not get the
            // old picture from these caches, even if the address is unchanged.
            net::URLCache::shared().removeAllCachedResponses();
            sdk::ImageCache::shared().clearMemory();
            if (!avatarUrl.empty() && !link->accountLeft) {
                // Stored before the posts because updateUserImageMethod reads the link from this
                // key; an observer calling it would otherwise find the old one.
                os::UserDefaults::standard()->setObject(kHeadImageUrlKey, avatarUrl);
                auto& center = os::NotificationCenter::defaultCenter();
                center.post("UpdateUseImage");
                center.post("KEY_REFRESH_CONTACTS");
            }
            // Runs even when no link was stored, so it tells that the caches are cleared and not
            // that a new avatar is in place.
            if (whenCleared) {
                whenCleared();
            }
        });
}

}  // namespace lumesca::ProfileAvatarChange
