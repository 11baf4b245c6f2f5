/*
 * Shows a composer's attached photos in a grid that grows with its rows instead of scrolling, and
 * runs the steps for adding photos. A tap on the add item leads through a source sheet to the
 * album or camera picker, whose photos are appended to the shared list; a tap on a photo gives
 * that same list to the viewer. Accepted photos and reported deletions end in a reload, which
 * works out the height and tells the delegate. The item size is computed only when the delegate is
 * set, so that has to come before the first reload.
 */
#include "screens/ImageCollectionView.h"

#include <fmt/format.h>

#include "foundation/DataImage.h"
#include "foundation/Log.h"
#include "platform/img/JpegCodec.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "widgets/CommonAlertView.h"
#include "widgets/ImageCollectionViewCell.h"

namespace lumesca {
namespace {

// Item height as a share of its width: an item 100 wide is 75 high.
constexpr double kCellAspect = 0.75;

// A camera photo the way the phone keeps it: upright, through JPEG at full
// quality and read back. A photo without pixels is kept as it is.
ui::ImagePtr throughFullQualityJpeg(const ui::ImagePtr& photo) {
    // Turned upright before encoding, because the encoder is given only the bitmap and not the
    // orientation kept beside it.
    const ui::ImagePtr upright = DataImage::fixOrientation(photo);
    if (!upright || !upright->hasBitmap()) {
        return photo;
    }
    const auto encoded = img::encodeJpeg(*upright->bitmap(), 1.0);
    auto decoded = encoded ? img::decodeJpeg(*encoded) : std::nullopt;
    // A failed encoding ends here too, as an empty result. The upright photo is then used, so the
    // user's picture is not lost.
    if (!decoded) {
        return upright;
    }
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(std::move(*decoded)), upright->scale());
}

}  // namespace

// The width is taken once, here. Item sizes and the grid's width follow from it, so a later change
// of the frame's width does not reach them.
ImageCollectionView::ImageCollectionView(ui::Rect frame, const std::shared_ptr<ui::ViewController>& screen)
    : View(frame), screen_(screen), viewWidth_(frame.width()) {}

// Built on first use. The height of 10 only holds until a reload sets the real one, and scrolling
// is off because the reload makes the grid tall enough for its rows. The data source and delegate
// are weak, since this view owns the collection.
const std::shared_ptr<ui::CollectionView>& ImageCollectionView::collection() {
    if (!collection_) {
        ui::CollectionViewFlowLayout layout;
        layout.scrollDirection = ui::CollectionViewFlowLayout::ScrollDirection::Vertical;
        collection_ = ui::make<ui::CollectionView>(ui::Rect{0, 0, viewWidth_, 10}, layout);
        collection_->setBackgroundColor(ui::Color::white());
        collection_->setBounces(false);
        collection_->setPagingEnabled(true);
        collection_->setShowsHorizontalScrollIndicator(false);
        collection_->setShowsVerticalScrollIndicator(false);
        collection_->setScrollEnabled(false);
        collection_->registerCell(ImageCollectionViewCell::kReuseIdentifier, [](const std::string&) {
            return std::static_pointer_cast<ui::CollectionViewCell>(ui::make<ImageCollectionViewCell>());
        });
        const auto self = selfAs(this);
        collection_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
        collection_->setCollectionDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
        addSubview(collection_);
    }
    return collection_;
}

// An answer the delegate leaves out keeps the value already held, and a null delegate changes none
// of them. The item size is computed in either case.
void ImageCollectionView::setDelegate(const std::shared_ptr<ImageCollectionViewDelegate>& delegate) {
    delegate_ = delegate;
    if (delegate) {
        showAddButton_ = delegate->showAddButtonInView(*this).value_or(showAddButton_);
        maxImages_ = delegate->maxNumOfImagesInView(*this).value_or(maxImages_);
        // A grid has one column at least.
        columns_ = std::max(1, delegate->columnOfImagesInView(*this).value_or(columns_));
    }
    // There is one gap more than there are columns. A width of 340 with 3 columns leaves 340 - 30
    // - 10 = 300, so items are 100 wide and 75 high.
    const double width = (viewWidth_ - kSpacing * columns_ - kSpacing) / columns_;
    cellSize_ = {width, width * kCellAspect};
}

// The add item takes a place only while there is room. With a maximum of 9, 8 photos give 9 items,
// and 9 photos also give 9 because the add item is gone.
int ImageCollectionView::itemCount() const {
    const int photos = static_cast<int>(images_->size());
    return showAddButton_ && photos < maxImages_ ? photos + 1 : photos;
}

void ImageCollectionView::reloadData() {
    const int items = itemCount();
    // Rounds up to whole rows: 7 items in 3 columns make 3 rows. With items 75 high the height is
    // 3 * 85 + 10 = 265, and an empty grid keeps just the 10 of spacing.
    const int rows = (items + columns_ - 1) / columns_;
    height_ = rows * (cellSize_.height + kSpacing) + kSpacing;
    ui::Rect frame = this->frame();
    frame.size.height = height_;
    setFrame(frame);
    const auto& grid = collection();
    grid->setFrame({0, 0, viewWidth_, height_});
    grid->reloadData();
    // Told last, so the listener finds this view already at its new height when it lays itself
    // out.
    if (const auto listener = delegate_.lock()) {
        listener->reloadData_viewHeight(*images_, height_);
    }
}

int ImageCollectionView::numberOfItems(ui::CollectionView&, int) {
    return itemCount();
}

std::shared_ptr<ui::CollectionViewCell> ImageCollectionView::cellForItem(ui::CollectionView& collectionView,
                                                                         const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(
        collectionView.dequeueReusableCell(ImageCollectionViewCell::kReuseIdentifier, indexPath));
    // Items below the photo count show their photo. The one index past it is the add item, which
    // shows the add picture.
    const auto item = static_cast<std::size_t>(indexPath.item());
    cell->createCell_withSize(item < images_->size() ? (*images_)[item] : ui::Image::named(kAddImageName),
                              cellSize_);
    return cell;
}

std::optional<ui::Size> ImageCollectionView::sizeForItem(ui::CollectionView&, const ui::IndexPath&) {
    return cellSize_;
}

std::optional<ui::EdgeInsets> ImageCollectionView::insetForSection(ui::CollectionView&, int) {
    return ui::EdgeInsets{kSpacing, kSpacing, kSpacing, kSpacing};
}

// An index past the photos is the add item, the same rule by which the cells are filled.
void ImageCollectionView::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
    LOG_DEBUG("indexPath = {}-{}", indexPath.section, indexPath.item());
    if (static_cast<std::size_t>(indexPath.item()) >= images_->size()) {
        addImages();
        return;
    }
    const auto screen = screen_.lock();
    const auto navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation) {
        return;
    }
    // The viewer receives the list itself and not a copy, so both work on the same photos. This
    // view is its delegate and hears of deletions.
    auto viewer = ui::make<BigImageViewController>(images_, indexPath.item(), true);
    viewer->setDelegate(std::weak_ptr<BigImageViewControllerDelegate>(selfAs(this)));
    navigation->pushViewController(viewer, true);
}

void ImageCollectionView::addImages() {
    auto sheet =
        ui::make<ui::ActionSheet>("", "取消", std::nullopt, std::vector<std::string>{"相册", "拍照"});
    // The tag is how the answer handler tells this sheet from other alerts.
    sheet->setTag(kSourceSheetTag);
    sheet->setDelegate(std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
    sheet->showInView(selfAs(this));
}

void ImageCollectionView::alertClickedButtonAtIndex(ui::Alert& alert, int index) {
    if (alert.tag() != kSourceSheetTag) {
        LOG_DEBUG("buttonIndex = {}", index);
        return;
    }
    // The indexes follow the order of the titles given to the sheet: 0 is the album, 1 the camera.
    // Other indexes, such as the cancel button's, do nothing.
    if (index == 0) {
        pickImage();
    } else if (index == 1) {
        snapImage();
    }
}

void ImageCollectionView::pickImage() {
    const auto screen = screen_.lock();
    if (!screen) {
        return;
    }
    auto picker = ui::make<sdk::AssetPickerController>();
    // The whole maximum, not the room left: a choice beyond the room is refused
    // when it comes back.
    picker->setMaximumNumberOfSelection(maxImages_);
    picker->setAssetsFilter(sdk::AssetsFilter::AllPhotos);
    picker->setDelegate(std::weak_ptr<sdk::AssetPickerControllerDelegate>(selfAs(this)));
    screen->presentViewController(picker, true);
}

// Availability is checked before a picker is made, so a device without a camera gets a notice
// instead.
void ImageCollectionView::snapImage() {
    if (!sdk::ImagePickerController::isSourceTypeAvailable(sdk::ImagePickerSourceType::Camera)) {
        showNotice("该设备没有拍照功能", "知道了");
        return;
    }
    const auto screen = screen_.lock();
    if (!screen) {
        return;
    }
    auto picker = ui::make<sdk::ImagePickerController>();
    picker->setSourceType(sdk::ImagePickerSourceType::Camera);
    picker->setAllowsEditing(true);
    picker->setCameraCaptureMode(sdk::CameraCaptureMode::Photo);
    picker->setShowsCameraControls(true);
    picker->setCameraDevice(sdk::CameraDevice::Rear);
    picker->setDelegate(std::weak_ptr<sdk::ImagePickerControllerDelegate>(selfAs(this)));
    screen->presentViewController(picker, true);
}

void ImageCollectionView::showNotice(const std::string& text, const std::string& cancelTitle) {
    const auto notice = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        "提示", text, cancelTitle, std::nullopt);
    notice->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    notice->show();
}

// The status bar is restored even when the screen is already gone; only the dismissal needs the
// screen.
void ImageCollectionView::closePicker() {
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    if (const auto screen = screen_.lock()) {
        screen->dismissViewController(true);
    }
}

void ImageCollectionView::assetPickerController_didFinishPickingAssets(
    sdk::AssetPickerController&, const std::vector<sdk::Asset>& assets) {
    ui::Application::shared().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    const int held = static_cast<int>(images_->size());
    // A choice is taken whole or refused whole. With a maximum of 9, 7 photos held and 3 chosen, 9
    // < 10 refuses it and the alert says 2 more are possible. The return comes before the picker
    // is closed, so the user can choose again.
    if (maxImages_ < held + static_cast<int>(assets.size())) {
        if (assets.empty()) {
            showNotice("请选择照片", "确定");
        } else {
            auto alert =
                ui::make<ui::AlertView>("提示",
                                        fmt::format("最多选择{}张图片,已经选择了{}张，最多只能选择{}张了。",
                                                    maxImages_, held, maxImages_ - held),
                                        "确定", std::vector<std::string>{});
            alert->show();
        }
        return;
    }
    closePicker();
    for (const auto& asset : assets) {
        // A photo that came without its full image is logged and skipped, and the rest of the
        // choice is still added.
        if (asset.kind == sdk::AssetKind::Photo && asset.fullImage) {
            images_->push_back(asset.fullImage);
        } else if (asset.kind == sdk::AssetKind::Photo) {
            LOG_DEBUG("UIImagePickerControllerReferenceURL = {}", asset.referenceURL);
        } else {
            LOG_DEBUG("Uknown asset type");
        }
    }
    reloadData();
}

void ImageCollectionView::assetPickerControllerDidCancel(sdk::AssetPickerController&) {
    closePicker();
}

void ImageCollectionView::imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController&,
                                                                              const sdk::PickedMedia& media) {
    closePicker();
    // The edited picture is preferred, as editing is allowed in the camera picker; the original
    // serves when there is none. With neither, the list stays as it was.
    const ui::ImagePtr photo = media.editedImage ? media.editedImage : media.originalImage;
    if (photo) {
        images_->push_back(throughFullQualityJpeg(photo));
    }
    reloadData();
}

void ImageCollectionView::imagePickerControllerDidCancel(sdk::ImagePickerController&) {
    closePicker();
}

// The viewer works on the same list, so nothing is erased here and the index is not needed. The
// reload adjusts the height and brings back the add item if there is room again.
void ImageCollectionView::deleteImage(int) {
    reloadData();
}

void ImageCollectionView::alertView_clickButtonWithIndex(CommonAlertView&, int) {}

}  // namespace lumesca
