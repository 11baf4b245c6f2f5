/*
 * Adds photos to the composer from the camera or the album and opens the viewer on a tapped one.
 * Both pickers report back to this controller, which appends the results to the list held by
 * imageContView, enlarges the strip when needed, and then reloads first the strip and then the
 * form. That list may also hold the add tile, an image recognised by its name, so counting and
 * viewing have to leave it out. The limit on photos is checked before the camera opens, but for
 * the album only once the pick is known.
 */
#include <algorithm>
#include <cmath>

#include "foundation/LocalImageHelper.h"
#include "foundation/Log.h"
#include "homeschool/ImageViewController.h"
#include "homework/HomeworkViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/CommonAlertView.h"

// Photos: taken with the camera or picked from the album, each kept as a JPEG of quality 0.5 decoded again.
namespace lumesca {
namespace {

constexpr int kComposerPhotoSheetTag = 100;
constexpr double kComposerPickedPhotoQuality = 0.5;
// This is the picker's own ceiling. The composer's limit is applied by albumPickRefusal when the
// pick is finished, because it depends on how many photos are already attached.
constexpr int kComposerAlbumPickLimit = 100;

void composerNotice(const std::string& text) {
    CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示", text, "确定", std::nullopt)->show();
}

// A system picker may leave the status bar dark; the composer's navigation bar wants it light.
void composerRestoreStatusBar() {
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
}

}  // namespace

// Encodes and decodes at once, so the image kept shows the loss that the JPEG quality brings. The
// result is a new image; null comes back when there is no bitmap or when either step fails, and
// callers have to expect that.
ui::ImagePtr HomeworkViewController::keptPhotoOf(const ui::ImagePtr& picked) {
    if (!picked || !picked->hasBitmap()) {
        return nullptr;
    }
    const auto jpeg = img::encodeJpeg(*picked->bitmap(), kComposerPickedPhotoQuality);
    // Not const, so that the decoded pixels can be moved into the shared bitmap below instead of
    // copied.
    auto decoded = jpeg ? img::decodeJpeg(*jpeg) : std::nullopt;
    if (!decoded) {
        return nullptr;
    }
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(*decoded)));
}

ui::ImagePtr HomeworkViewController::scaleFromImage_toSize(const ui::ImagePtr& image, ui::Size size) {
    // Sizes are rounded to the nearest whole pixel before they are checked: 99.5 becomes 100,
    // while 0.4 becomes 0 and yields null instead of an empty bitmap.
    const int width = static_cast<int>(std::lround(size.width));
    const int height = static_cast<int>(std::lround(size.height));
    if (!image || !image->hasBitmap() || width <= 0 || height <= 0) {
        return nullptr;
    }
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(
        LocalImageHelper::imageWithImageSimple_scaledToSize(*image->bitmap(), width, height)));
}

std::optional<std::string> HomeworkViewController::albumPickRefusal(std::size_t picked) const {
    // With the limit of 8 that the message names, 5 attached and 3 picked make 8 and pass, while a
    // fourth pick makes 9 and is refused.
    if (photoCount() + picked >= kMaxPhotos + 1) {
        return std::string("最多选择8张图片");
    }
    return std::nullopt;
}

// Height for two rows of photos plus a margin. At a width of 370 the rows take 320 * 0.25 * 0.76 *
// 2 = 121.6, so the camera's frame is 370 by 148.6 and the album's is 350 by 151.6, set in by 10
// on the left.
ui::Rect HomeworkViewController::twoRowPhotoStripFrame(bool fromCamera) const {
    const double width = ui::Screen::main().width();
    const double rows = (width - 50) * 0.25 * 0.76 * 2;
    return fromCamera ? ui::Rect{0, 0, width, rows + 27} : ui::Rect{10, 0, width - 20, rows + 30};
}

void HomeworkViewController::addPhotoBtnActionImageContentViewDelegate(ui::Button&) { addPhotoBtn(); }

void HomeworkViewController::addPhotoBtn() {
    auto sheet = ui::make<ui::ActionSheet>("选择添加图片方式", std::string("取消"), std::nullopt,
                                           std::vector<std::string>{"拍照", "相册"});
    sheet->setTag(kComposerPhotoSheetTag);
    // Index 0 is the camera and 1 the album, in the order of the titles above; other indexes do
    // nothing. The handler holds the composer weakly, so a sheet answered after it has gone has no
    // effect.
    sheet->setHandler([weak = std::weak_ptr(selfAs(this))](ui::Alert& alert, int index) {
        const auto composer = weak.lock();
        if (!composer || alert.tag() != kComposerPhotoSheetTag) {
            return;
        }
        if (index == 0) {
            // The camera brings one photo at a time, so a full list can be refused before it
            // opens.
            if (composer->photoCount() >= kMaxPhotos) {
                composerNotice("照片已满,请删除照片后再添加");
            } else {
                composer->changeImageByCamera();
            }
        } else if (index == 1) {
            composer->selectPhotoFromAlbum();
        }
    });
    sheet->show();
}

// Counts real photos only: three photos and the add tile give 3. Null entries are skipped before
// their name is read.
std::size_t HomeworkViewController::photoCount() const {
    if (!imageContView) {
        return 0;
    }
    const auto& photos = imageContView->imageArr();
    return static_cast<std::size_t>(std::count_if(photos.begin(), photos.end(), [](const ui::ImagePtr& photo) {
        return photo && photo->name() != ImageContentView::kAddImageName;
    }));
}

void HomeworkViewController::changeImageByCamera() {
    auto picker = ui::make<sdk::ImagePickerController>();
    picker->setSourceType(sdk::ImagePickerSourceType::Camera);
    picker->setAllowsEditing(true);
    picker->setCameraCaptureMode(sdk::CameraCaptureMode::Photo);
    picker->setShowsCameraControls(true);
    picker->setCameraDevice(sdk::CameraDevice::Rear);
    picker->setDelegate(std::weak_ptr<sdk::ImagePickerControllerDelegate>(selfAs(this)));
    presentViewController(picker, true);
}

void HomeworkViewController::imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                                                 const sdk::PickedMedia& media) {
    composerRestoreStatusBar();
    prepareCameraPhotoStore();
    picker.dismissViewController(true);
    // Editing is switched on for the camera, so the edited picture is preferred; the original
    // serves when there is none.
    const auto photo = photoToAttach(media.editedImage ? media.editedImage : media.originalImage);
    if (!photo) {
        return;
    }
    imageContView->imageArr().push_back(photo);
    // From the fourth photo on the strip needs its second row. The frame is set before the reload,
    // so that the strip is laid out with the new height.
    if (photoCount() > 3) {
        imageContView->setFrame(twoRowPhotoStripFrame(true));
    }
    imageContView->reloadImageContentViewFrame();
    reloadForm();
}

void HomeworkViewController::imagePickerControllerDidCancel(sdk::ImagePickerController& picker) {
    composerRestoreStatusBar();
    picker.dismissViewController(true);
}

void HomeworkViewController::selectPhotoFromAlbum() {
    auto picker = ui::make<sdk::AssetPickerController>();
    picker->setMaximumNumberOfSelection(kComposerAlbumPickLimit);
    picker->setAssetsFilter(sdk::AssetsFilter::AllAssets);
    // "完成" answers even with nothing picked, so the composer can say what it wants.
    picker->setAllowsEmptySelection(true);
    picker->setDelegate(std::weak_ptr<sdk::AssetPickerControllerDelegate>(selfAs(this)));
    presentViewController(picker, true);
}

void HomeworkViewController::assetPickerController_didFinishPickingAssets(sdk::AssetPickerController& picker,
                                                                          const std::vector<sdk::Asset>& assets) {
    composerRestoreStatusBar();
    if (const auto refusal = albumPickRefusal(assets.size())) {
        // The picker stays open so that the pick can be changed.
        composerNotice(*refusal);
        return;
    }
    picker.dismissViewController(true);
    for (const auto& asset : assets) {
        // An asset that gives no usable photo is logged and passed over, and the rest of the pick
        // is still attached.
        if (const auto photo = photoToAttach(asset.fullImage)) {
            imageContView->imageArr().push_back(photo);
        } else {
            LOG_DEBUG("UIImagePickerControllerReferenceURL = {}", asset.referenceURL);
        }
    }
    if (photoCount() > 3) {
        imageContView->setFrame(twoRowPhotoStripFrame(false));
    }
    imageContView->reloadImageContentViewFrame();
    reloadForm();
}

void HomeworkViewController::assetPickerControllerDidCancel(sdk::AssetPickerController& picker) {
    composerRestoreStatusBar();
    picker.dismissViewController(true);
}

void HomeworkViewController::selectedImage_imageArr(const ui::ImagePtr& image, const std::vector<ui::ImagePtr>&) {
    if (image && image->name() == ImageContentView::kAddImageName) {
        selectPhotoFromAlbum();
        return;
    }
    // A reference, not a copy: removing the add tile below changes the strip's own list, which the
    // viewer then reaches through imageContView.
    auto& photos = imageContView->imageArr();
    std::erase_if(photos, [](const ui::ImagePtr& photo) { return photo && photo->name() == ImageContentView::kAddImageName; });
    // Searched only after the removal, which shifts positions and invalidates iterators. With the
    // add tile first and the tapped photo at index 2, the viewer has to open at 1. An image that
    // is not in the list opens the viewer at 0.
    const auto found = std::find(photos.begin(), photos.end(), image);
    auto viewer = ui::make<ImageViewController>();
    viewer->setImages(imageContView);
    viewer->setSelectedIndex(found == photos.end() ? 0 : found - photos.begin());
    presentViewController(viewer, false);
}

}  // namespace lumesca
