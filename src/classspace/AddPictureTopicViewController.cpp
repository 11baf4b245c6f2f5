/*
 * Composes a class-space post of text and up to kMaxPhotos pictures. Photos come from the camera
 * or the album picker into two parallel arrays, one for the grid and one for sending, and
 * refreshPhotos then fits the panel and the rows below it. Sending has two stages: SendImageTopic
 * uploads the photos side by side, uploadAnswered gathers the answers, and publish runs once each
 * photo has a server path. The batch number links answers to the send they belong to.
 * initWithClassId has to come before viewDidLoad, which reads the class id for the theme.
 */
#include "classspace/AddPictureTopicViewController.h"

#include <algorithm>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/ClassSpacePostPublishing.h"
#include "classspace/ClassSpacePostTextArea.h"
#include "classspace/ClassSpaceThemes.h"
#include "foundation/ImageCSExtensions.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(AddPictureTopicViewController)

namespace {

constexpr double kPictureTopicTop = 74;
constexpr double kPictureTopicTextBlockShare = 0.27;
constexpr double kPictureTopicPhotoRatio = 0.76;
constexpr double kPictureTopicJpegQuality = 1.0;

// Every picker that finishes or is cancelled leaves the status bar light on the composer's dark bar.
void pictureTopicPickerClosed(ui::ViewController& picker) {
    picker.dismissViewController(true);
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
}

// Three cells share the width left after 60 points: a 360-point screen gives (360 - 60) / 3 = 100,
// and the height below is then 76.
double pictureTopicCellWidth() {
    return (ui::Screen::main().width() - 60) / 3;
}

double pictureTopicCellHeight() {
    return pictureTopicCellWidth() * kPictureTopicPhotoRatio;
}

// What the camera took, as the JPEG it would be sent as and read back.
ui::ImagePtr pictureTopicJpegRoundTrip(const ui::ImagePtr& picture) {
    // Null comes back for a picture without a bitmap and for a failed encoding or decoding, so a
    // caller needs just one check.
    if (!picture || !picture->hasBitmap()) {
        return nullptr;
    }
    const auto jpeg = img::encodeJpeg(*picture->bitmap(), kPictureTopicJpegQuality);
    auto decoded = jpeg ? img::decodeJpeg(*jpeg) : std::nullopt;
    return decoded ? ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(*decoded))) : nullptr;
}

// No value means that there was no bitmap or that the encoding failed.
std::optional<std::string> pictureTopicJpegBytes(const ui::ImagePtr& picture) {
    if (!picture || !picture->hasBitmap()) {
        return std::nullopt;
    }
    const auto jpeg = img::encodeJpeg(*picture->bitmap(), kPictureTopicJpegQuality);
    return jpeg ? std::optional<std::string>(std::string(jpeg->begin(), jpeg->end())) : std::nullopt;
}

}  // namespace

// Below the limit the add slot takes a cell too, hence count / 3 + 1 rows. With cells 76 high, 0
// photos give 86 + 10 = 96, 3 photos already need a second row and give 182, and 8 give 268. A
// full grid has no add slot, so it is fixed at three rows, 3 × 76 + 40 = 268; the general formula
// would add a fourth.
double AddPictureTopicViewController::panelHeightFor(std::size_t count) {
    const double h = pictureTopicCellHeight();
    if (count >= kMaxPhotos) {
        return 3 * h + 40;
    }
    return (h + 10) * static_cast<double>(count / 3 + 1) + 10;
}

void AddPictureTopicViewController::initWithClassId(const std::string& classId) {
    strClassId_ = classId;
    bSynAlbum_ = false;
    bSynNotice_ = false;
    imageArr_.clear();
    imageArrOriginal_.clear();
}

void AddPictureTopicViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("图片");
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    // The button and the two rows capture the composer weakly, so their handlers do not keep it
    // alive.
    const std::weak_ptr<AddPictureTopicViewController> weak = selfAs(this);
    if (m_rightBtn) {
        styleClassSpaceSendButton(*m_rightBtn);
        m_rightBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (const auto composer = weak.lock()) {
                composer->SendImageTopic();
            }
        });
    }

    const double blockHeight = screen.height() * kPictureTopicTextBlockShare;
    textArea_ = ui::make<ClassSpacePostTextArea>(ui::Rect{10, kPictureTopicTop, width - 20, blockHeight},
                                                 blockHeight - 41, 90, ClassSpaceThemes::shared().themeOf(strClassId_));
    view()->addSubview(textArea_);

    // The blocks are stacked by hand: each takes its y from the bottom of the one above, so they
    // have to be created in this order.
    buttonPanel_ = ui::make<ui::ScrollView>(
        ui::Rect{10, textArea_->frame().maxY() + 10, width - 20, panelHeightFor(0)});
    buttonPanel_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(buttonPanel_);
    imageContView_ = ImageContentView::initWithFrameForSendClassroomTalk_imageArr(buttonPanel_->bounds(), {});
    imageContView_->setDelegate(std::weak_ptr<ImageContentViewDelegate>(selfAs(this)));
    buttonPanel_->addSubview(imageContView_);

    syncViewBGV_ = ui::make<ui::View>(ui::Rect{0, buttonPanel_->frame().maxY() + 10, width,
                                               screen.height() - buttonPanel_->frame().maxY() - 10});
    syncViewBGV_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(syncViewBGV_);
    const auto separatorColor = ui::Color::hex("E6E6E6");
    auto topLine = ui::make<ui::View>(ui::Rect{0, 0, width, 1});
    topLine->setBackgroundColor(separatorColor);
    syncViewBGV_->addSubview(topLine);
    albumRow_ = ClassSpaceSyncRow::make(*syncViewBGV_, "同时发布到班级相册", 11, 1, separatorColor, [weak] {
        if (const auto composer = weak.lock()) {
            composer->CheckedAlbumSync();
        }
    });
    // publish later reads this row's usable state as well as its switch, so a row made unusable
    // here still affects what is sent.
    albumRow_.setUsable(!bSynAlbum_, true);
    noticeRow_ = ClassSpaceSyncRow::make(*syncViewBGV_, "同时发布到班级公告", albumRow_.bottom() + 10, 1,
                                         separatorColor, [weak] {
                                             if (const auto composer = weak.lock()) {
                                                 composer->CheckedNoticeSync();
                                             }
                                         });
    noticeRow_.applyNoticeRule(bSynNotice_);

    addClassSpaceKeyboardHideTap(*view());
    // Runs last because it needs the panel, the grid and the sync block to exist. It also lays out
    // photos that were added before the view loaded.
    refreshPhotos();
}

void AddPictureTopicViewController::CheckedAlbumSync() {
    albumRow_.toggle();
}

void AddPictureTopicViewController::CheckedNoticeSync() {
    noticeRow_.toggle();
}

void AddPictureTopicViewController::keyboardHide() {
    view()->endEditing(true);
}

// ---- The grid ----

void AddPictureTopicViewController::refreshPhotos() {
    // The order matters: the panel gets its new height first, because the grid copies the panel's
    // bounds and the sync block starts 10 points below its bottom. The images are set once the
    // grid has its new frame.
    auto panel = buttonPanel_->frame();
    panel.size.height = panelHeightFor(imageArr_.size());
    buttonPanel_->setFrame(panel);
    imageContView_->setFrame(buttonPanel_->bounds());
    auto sync = syncViewBGV_->frame();
    sync.origin.y = panel.maxY() + 10;
    syncViewBGV_->setFrame(sync);
    imageContView_->setImageArrFromClassroomPlus(imageArr_);
}

// Both arrays must grow and shrink together, since one index serves both. The grid is not
// refreshed here, so a caller can add several photos and lay them out once with refreshPhotos.
void AddPictureTopicViewController::addPhoto(ui::ImagePtr thumbnail, ui::ImagePtr original) {
    imageArr_.push_back(std::move(thumbnail));
    imageArrOriginal_.push_back(std::move(original));
}

void AddPictureTopicViewController::removePhoto(std::size_t index) {
    // The index was captured when the action sheet opened, so it is checked again against the
    // photos held now.
    if (index >= imageArr_.size()) {
        return;
    }
    imageArr_.erase(imageArr_.begin() + static_cast<std::ptrdiff_t>(index));
    imageArrOriginal_.erase(imageArrOriginal_.begin() + static_cast<std::ptrdiff_t>(index));
    refreshPhotos();
}

void AddPictureTopicViewController::imageExViewDidOkImageContentViewDelegate(RemoteImageViewEx& slot) {
    view()->endEditing(true);
    // The tag is the photo's place in the grid. With 4 photos, tags 0 to 3 are photos and 4 is the
    // add slot.
    const auto index = static_cast<std::size_t>(slot.tag());
    const std::weak_ptr<AddPictureTopicViewController> weak = selfAs(this);
    if (index >= imageArr_.size()) {
        // The add slot, shown only while there is room for another photo.
        if (imageArr_.size() >= kMaxPhotos) {
            return;
        }
        auto sheet = ui::make<ui::ActionSheet>("", std::string("取消"), std::nullopt,
                                               std::vector<std::string>{"相册", "拍照"});
        sheet->setHandler([weak](ui::Alert& alert, int pressed) {
            const auto composer = weak.lock();
            // Dismissing the sheet with the cancel button opens no picker. The other buttons are
            // told apart by title, so a title changed above has to be changed in the comparisons
            // as well.
            if (!composer || pressed == alert.cancelButtonIndex()) {
                return;
            }
            if (alert.buttonTitleAt(pressed) == "相册") {
                composer->pickImage();
            } else if (alert.buttonTitleAt(pressed) == "拍照") {
                composer->snapImage();
            }
        });
        sheet->showInView(navigationController() ? navigationController()->view() : view());
        return;
    }
    // Every photo can be removed, also when the grid is full.
    auto sheet = ui::make<ui::ActionSheet>("", std::string("取消"), std::nullopt, std::vector<std::string>{"删除"});
    sheet->setHandler([weak, index](ui::Alert& alert, int pressed) {
        if (const auto composer = weak.lock(); composer && alert.buttonTitleAt(pressed) == "删除") {
            composer->removePhoto(index);
        }
    });
    sheet->showInView(navigationController() ? navigationController()->view() : view());
}

// ---- Pickers ----

void AddPictureTopicViewController::snapImage() {
    // Without a camera the user gets an alert and no picker is presented.
    if (!sdk::ImagePickerController::isSourceTypeAvailable(sdk::ImagePickerSourceType::Camera)) {
        CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", "该设备没有拍照功能", "确定",
                                                                         std::nullopt)
            ->show();
        return;
    }
    auto picker = ui::make<sdk::ImagePickerController>();
    picker->setSourceType(sdk::ImagePickerSourceType::Camera);
    picker->setAllowsEditing(true);
    picker->setCameraCaptureMode(sdk::CameraCaptureMode::Photo);
    picker->setCameraDevice(sdk::CameraDevice::Rear);
    picker->setShowsCameraControls(true);
    picker->setDelegate(std::weak_ptr<sdk::ImagePickerControllerDelegate>(selfAs(this)));
    presentViewController(picker, true);
}

void AddPictureTopicViewController::pickImage() {
    auto picker = ui::make<sdk::AssetPickerController>();
    // This limit covers one visit to the picker, which is not told about photos already in the
    // grid. The total is checked when the picker finishes.
    picker->setMaximumNumberOfSelection(kPickerLimit);
    picker->setAssetsFilter(sdk::AssetsFilter::AllPhotos);
    picker->setDelegate(std::weak_ptr<sdk::AssetPickerControllerDelegate>(selfAs(this)));
    presentViewController(picker, true);
}

void AddPictureTopicViewController::imagePickerController_didFinishPickingMediaWithInfo(
    sdk::ImagePickerController& picker, const sdk::PickedMedia& media) {
    pictureTopicPickerClosed(picker);
    // Checked after the picker has closed, so a photo taken with a full grid is dropped without a
    // message.
    if (imageArr_.size() >= kMaxPhotos) {
        return;
    }
    if (auto photo = pictureTopicJpegRoundTrip(media.editedImage ? media.editedImage : media.originalImage)) {
        // A camera photo serves as its own thumbnail, so both arrays share one image.
        addPhoto(photo, photo);
        refreshPhotos();
    }
}

void AddPictureTopicViewController::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    pictureTopicPickerClosed(picker);
}

void AddPictureTopicViewController::assetPickerController_didFinishPickingAssets(
    sdk::AssetPickerController& picker, const std::vector<sdk::Asset>& assets) {
    // Counts held and chosen photos together: 7 in the grid and 3 chosen make 10, and none of the
    // 3 is added.
    if (imageArr_.size() + assets.size() > kMaxPhotos) {
        // The picker stays open for a smaller choice.
        auto alert = ui::make<ui::AlertView>("提示", "最多选择9张图片", std::string("确定"),
                                             std::vector<std::string>{});
        alert->show();
        return;
    }
    pictureTopicPickerClosed(picker);
    // Three times the cell in each direction: a 100 × 76 cell gives a target of 300 × 228. The
    // grid gets the scaled picture, while the full one is kept for sending.
    const ui::Size thumbnail{3 * pictureTopicCellWidth(), 3 * pictureTopicCellHeight()};
    for (const auto& asset : assets) {
        // An asset without a bitmap is skipped, so fewer photos may be added than were chosen.
        if (asset.fullImage && asset.fullImage->hasBitmap()) {
            addPhoto(ImageCSExtensions::imageWithImage_scaledToSizeWithSameAspectRatio(asset.fullImage, thumbnail),
                     asset.fullImage);
        }
    }
    refreshPhotos();
}

void AddPictureTopicViewController::assetPickerControllerDidCancel(sdk::AssetPickerController& picker) {
    pictureTopicPickerClosed(picker);
}

// ---- Sending ----

void AddPictureTopicViewController::SendImageTopic() {
    view()->endEditing(true);
    if (imageArrOriginal_.empty()) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("没有待发送图片，请添加。", view(), 1);
        return;
    }
    // A new number for each send lets uploadAnswered ignore late answers to an earlier one.
    const std::uint64_t batch = ++batch_;
    // One empty place for each photo, reset together with the counter before the first request
    // goes out. Answers are stored by index, so the order of the photos holds whatever order the
    // server answers in.
    uploadedPaths_.assign(imageArrOriginal_.size(), std::nullopt);
    uploadsAnswered_ = 0;
    showWaitingView();
    const std::weak_ptr<AddPictureTopicViewController> weak = selfAs(this);
    for (std::size_t index = 0; index < imageArrOriginal_.size(); ++index) {
        HttpConnctionManager::sharedInstance().sendDynamicAttachment_withType_withClassId_synNotice_successBlock_failedBolck(
            pictureTopicJpegBytes(imageArrOriginal_[index]), "1", strClassId_, "-1",
            [weak, batch, index](const nlohmann::json& reply) {
                if (const auto composer = weak.lock()) {
                    // The upload is answered without a code: a photo is up when the reply names where the
                    // server keeps it and no code in it says refused.
                    composer->uploadAnswered(batch, index,
                                             isReplyRefused(reply) ? std::nullopt : uploadedPath(reply));
                }
            },
            [weak, batch, index](const ApiOperationPtr&, const ApiError&) {
                if (const auto composer = weak.lock()) {
                    composer->uploadAnswered(batch, index, std::nullopt);
                }
            });
    }
}

// Takes the result of one upload, where a missing path stands for a failure. Answers from another
// batch or with an index out of range change nothing.
void AddPictureTopicViewController::uploadAnswered(std::uint64_t batch, std::size_t index,
                                                   std::optional<std::string> path) {
    if (batch != batch_ || index >= uploadedPaths_.size()) {
        return;
    }
    uploadedPaths_[index] = std::move(path);
    // Failures count as answers too, otherwise one failed upload would leave the waiting view up.
    // With 3 photos the first two answers return here and the third goes on.
    if (++uploadsAnswered_ < uploadedPaths_.size()) {
        return;
    }
    const bool everyPhotoUp = std::all_of(uploadedPaths_.begin(), uploadedPaths_.end(),
                                          [](const std::optional<std::string>& uploaded) { return uploaded.has_value(); });
    // One missing path stops the whole post. The photos stay in the grid, and another send uploads
    // each of them again under a new batch number.
    if (!everyPhotoUp) {
        removeWaitingView();
        tipClassSpacePublishFailure(*this);
        return;
    }
    publish();
}

// Expects a path in each place, since the loop reads them without a check; uploadAnswered makes
// sure of that before it calls.
void AddPictureTopicViewController::publish() {
    std::string paths;
    for (const auto& path : uploadedPaths_) {
        // The comma goes in front of each path but the first: "a" and "b" become "a,b".
        paths += (paths.empty() ? "" : ",") + *path;
    }
    // The waiting view of the uploads gives way to the publish's own.
    removeWaitingView();
    // From the album tab the album box is off and out of reach, and the photos go to the album all the same.
    const bool toAlbum = albumRow_.isOn() || !albumRow_.isUsable();
    publishClassSpacePost(selfAs(this), {.classId = strClassId_,
                                         .type = "2",
                                         .content = textArea_->postContent(),
                                         .uploadImage = paths,
                                         .photoSync = classSpaceSyncFlag(toAlbum),
                                         .noticeSync = classSpaceSyncFlag(noticeRow_.isOn())});
}

}  // namespace lumesca
