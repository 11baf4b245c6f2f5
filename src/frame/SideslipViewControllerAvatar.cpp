#include <nlohmann/json.hpp>

#include "api/ReplyStatus.h"
#include "api/HttpConnctionManager.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/ImageScale.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "frame/SideslipView.h"
#include "frame/PhotoChangePicker.h"
#include "frame/SideslipViewController.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImageCache.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "profile/PersonalDetailModel.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

constexpr int kAvatarSheetCameraIndex = 0;
constexpr int kAvatarSheetLibraryIndex = 1;

std::optional<std::string> avatarJpegOf(const ui::ImagePtr& image, double quality) {
    if (!image || !image->bitmap()) {
        return std::nullopt;
    }
    auto bytes = img::encodeJpeg(*image->bitmap(), quality);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

void avatarPickerLeaves(sdk::ImagePickerController& picker) {
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    picker.dismissViewController(true);
}

}  // namespace

void SideslipViewController::changeImageBtnActionSideslipViewDelegate(ui::Control& /*button*/) {
    if (LoginUserUtil::isVisitor()) {
        CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
            "提示", SideslipView::kNotForVisitorsText, "确认", std::nullopt)
            ->show();
        return;
    }
    auto sheet = ui::make<ui::ActionSheet>("选择更改头像方式", "取消", std::nullopt,
                                           std::vector<std::string>{"拍照", "相册"});
    sheet->setTag(kAvatarSheetTag);
    sheet->setDelegate(std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
    sheet->show();
}

void SideslipViewController::alertClickedButtonAtIndex(ui::Alert& sheet, int index) {
    if (sheet.tag() != kAvatarSheetTag) {
        return;
    }
    if (index == kAvatarSheetCameraIndex) {
        presentImagePicker(sdk::ImagePickerSourceType::Camera);
    } else if (index == kAvatarSheetLibraryIndex) {
        presentImagePicker(sdk::ImagePickerSourceType::PhotoLibrary);
    }
}

void SideslipViewController::presentImagePicker(sdk::ImagePickerSourceType source) {
    const auto picker = makePhotoChangePicker(source, sdk::ModalTransitionStyle::FlipHorizontal);
    if (!picker) {
        LOG_WARN("image source {} is not available", static_cast<int>(source));
        return;
    }
    picker->setDelegate(std::weak_ptr<sdk::ImagePickerControllerDelegate>(selfAs(this)));
    presentViewController(picker, true);
}

void SideslipViewController::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    avatarPickerLeaves(picker);
}

// A small picture is uploaded as it is: scaling it would not make it smaller, and leaving it out would send
// the details without the picture the user chose.
void SideslipViewController::imagePickerController_didFinishPickingMediaWithInfo(
    sdk::ImagePickerController& picker, const sdk::PickedMedia& media) {
    avatarPickerLeaves(picker);
    const ui::ImagePtr picked = media.editedImage ? media.editedImage : media.originalImage;
    if (!picked) {
        return;
    }
    const ui::Size size = picked->size();
    userImage_ = size.width * size.height > kAvatarMaximumArea
                     ? ImageScale::scaleToSize(picked, {kAvatarSide, kAvatarSide})
                     : picked;
    saveDetail();
}

void SideslipViewController::saveDetail() {
    imageData_ = avatarJpegOf(userImage_, kAvatarJpegQuality);
    std::weak_ptr<SideslipViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getPersonalInfo_successedBlock_failedBolck(
        LoginUserUtil::userId(),
        [weak](const nlohmann::json& reply) {
            if (auto container = weak.lock()) {
                if (isReplySuccess(reply)) {
                    container->parseReturnData(reply);
                } else {
                    container->showTip("更新失败", 1);
                }
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (auto container = weak.lock()) {
                container->showTip("请求失败", 1);
            }
        });
}

void SideslipViewController::parseReturnData(const nlohmann::json& reply) {
    if (!reply.is_object() || !reply.contains("data")) {
        return;
    }
    PersonalDetailModel details;
    details.encodeFromDictionary(reply.at("data"));
    const std::string sexCode = details.sex == PersonalDetailModel::kMaleWord ? "1" : "2";
    std::weak_ptr<SideslipViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .updateUserInfo_userNickName_userSex_userBirthday_userMail_successedBlock_failedBolck(
            imageData_, details.name, sexCode, details.birthday, details.email,
            [weak](const nlohmann::json& saved) {
                if (auto container = weak.lock()) {
                    container->avatarSaved(saved);
                }
            },
            [weak](const ApiOperationPtr&, const ApiError&) {
                if (auto container = weak.lock()) {
                    container->showTip("保存失败", 1);
                }
            });
}

void SideslipViewController::avatarSaved(const nlohmann::json& reply) {
    if (!isReplySuccess(reply)) {
        showTip(stringForKey(reply, "msg"), 1);
        return;
    }
    const std::string avatarUrl = stringForKey(reply, "data");
    sdk::ImageCache::shared().removeImage(avatarUrl, true, [avatarUrl] {
        LOG_DEBUG("删除成功");
        sdk::ImageCache::shared().clearMemory();
        if (avatarUrl.empty()) {
            return;
        }
        os::UserDefaults::standard()->setObject(kHeadImageUrlKey, avatarUrl);
        auto& center = os::NotificationCenter::defaultCenter();
        center.post("UpdateUseImage");
        center.post("KEY_REFRESH_CONTACTS");
    });
    showTip(stringForKey(reply, "msg"), 1);
}

}  // namespace lumesca
