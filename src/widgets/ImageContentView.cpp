/*
 * Shows a composer's photos and passes taps on to a weakly held delegate. In slot mode the slots
 * are made once and setImageArrFromClassroomPlus refills them; in button mode the caller changes
 * imageArr and then calls reloadImageContentViewFrame, which discards the buttons and builds new
 * ones. Both modes share images_ and size their cells from the main screen's width, not from the
 * frame.
 */
#include "widgets/ImageContentView.h"

#include "foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kPhotoAspect = 0.76;

}  // namespace

std::shared_ptr<ImageContentView> ImageContentView::initWithFrameForSendClassroomTalk_imageArr(
    ui::Rect frame, std::vector<ui::ImagePtr> images) {
    auto area = ui::make<ImageContentView>(frame);
    area->images_ = std::move(images);
    area->makeSlots();
    return area;
}

void ImageContentView::makeSlots() {
    // On a screen 390 wide the side is 110, so the columns start at 10, 130 and 250. Each slot is
    // 0.76 * 110 = 83.6 high and the rows are 93.6 apart; slot 4 stands at (130, 103.6).
    const double side = (ui::Screen::main().width() - 60) / 3;
    const auto self = selfAs(this);
    for (int index = 0; index < kSlotCount; ++index) {
        auto slot = ui::make<RemoteImageViewEx>(ui::Rect{(index % 3) * (side + 10) + 10,
                                                         (index / 3) * (kPhotoAspect * side + 10) + 10, side,
                                                         kPhotoAspect * side});
        slot->setTag(index);
        slot->setExDelegate(std::weak_ptr<RemoteImageViewExDelegate>(self));
        slot->setUserInteractionEnabled(true);
        slot->setHidden(true);
        addSubview(slot);
        slots_.push_back(std::move(slot));
    }
}

void ImageContentView::setImageArrFromClassroomPlus(std::vector<ui::ImagePtr> images) {
    images_ = std::move(images);
    const std::size_t count = images_.size();
    for (const auto& slot : slots_) {
        const auto index = static_cast<std::size_t>(slot->tag());
        if (index < count) {
            slot->getCachedImage(images_[index]);
            slot->setHidden(false);
        } else {
            slot->setHidden(true);
            // A hidden slot also lets go of its picture, so that no old photo is left in it when
            // it is shown again.
            slot->showPicture(nullptr);
        }
    }
    const auto listener = delegate_.lock();
    // No delegate and a delegate without an answer come to the same: nine photos and an add slot.
    const int most = listener ? listener->numberOfPhotos().value_or(kSlotCount) : kSlotCount;
    const bool addWanted = !listener || listener->showAddPicButton().value_or(true);
    // The add slot is the first one behind the photos: with 3 photos, slot 3. The last condition
    // keeps the index inside slots_ when all nine are taken, even if the delegate allows more than
    // nine.
    if (addWanted && static_cast<int>(count) < most && count < slots_.size()) {
        slots_[count]->getCachedImage(ui::Image::named(kAddImageName));
        slots_[count]->setHidden(false);
    }
}

void ImageContentView::reloadImageContentViewFrame() {
    // Removing a view changes the list of subviews, so the loop runs over a copy. Slots would be
    // taken off as well, so this belongs to button mode only.
    const std::vector<std::shared_ptr<ui::View>> shown = subviews();
    for (const auto& view : shown) {
        view->removeFromSuperview();
    }
    const int count = static_cast<int>(images_.size());
    if (count == 0 || count == kMaxButtonPhotos) {
        creatPhotoBtnItem(count);
    } else if (count < kMaxButtonPhotos) {
        // One item more than there are photos asks for the add button: 3 photos give 4 items, the
        // last of them the button.
        creatPhotoBtnItem(count + 1);
    }
}

void ImageContentView::creatPhotoBtnItem(int count) {
    // On a screen 390 wide the side is 85. Item 5 is in column 1 of row 1, at x = 88 + 3 = 91 and
    // y = 69.6 + 22 = 91.6.
    const double side = (ui::Screen::main().width() - 50) / 4;
    const auto self = selfAs(this);
    for (int index = 0; index < count; ++index) {
        const ui::Rect frame{(index % 4) * (side + 3) + 3, (index / 4) * (kPhotoAspect * side + 5) + 22, side,
                             kPhotoAspect * side};
        if (static_cast<std::size_t>(index) > images_.size()) {
            break;  // no photo to show there
        }
        if (static_cast<std::size_t>(index) == images_.size()) {
            auto add = ui::make<ui::Button>(frame);
            add->setBackgroundImage(ui::Image::named(kAddImageName));
            add->setAccessibilityLabel("添加图片");
            add->setTag(index + kButtonTagBase);
            add->setBackgroundColor(ui::Color::clear());
            add->addTarget(self, &ImageContentView::addPhotoBtnAction, ui::ControlEvent::TouchUpInside);
            addSubview(add);
            continue;
        }
        auto photo = ui::make<RemoteImageView>(frame);
        photo->setContentMode(ui::ContentMode::ScaleAspectFit);
        photo->showPicture(images_[static_cast<std::size_t>(index)]);
        photo->setUserInteractionEnabled(true);
        addSubview(photo);
        // The clear button is added after the photo so that it lies on top and takes the tap. Its
        // tag carries the photo's index, 102 for photo 2, which imageBtnClicked turns back into 2.
        auto cover = ui::make<ui::Button>(frame);
        cover->setBackgroundColor(ui::Color::clear());
        cover->setTag(index + kButtonTagBase);
        cover->addTarget(self, &ImageContentView::imageBtnClicked, ui::ControlEvent::TouchUpInside);
        addSubview(cover);
    }
}

void ImageContentView::imageBtnClicked(ui::Control& button) {
    LOG_DEBUG("handleSingleTap");
    const int index = button.tag() - kButtonTagBase;
    const auto listener = delegate_.lock();
    // The index is checked because imageArr lets a caller shorten the list while buttons from the
    // last rebuild are still showing.
    if (listener && index >= 0 && static_cast<std::size_t>(index) < images_.size()) {
        listener->selectedImage_imageArr(images_[static_cast<std::size_t>(index)], images_);
    }
}

void ImageContentView::addPhotoBtnAction(ui::Control& button) {
    LOG_DEBUG("handleSingleTap");
    if (const auto listener = delegate_.lock()) {
        if (auto* add = dynamic_cast<ui::Button*>(&button)) {
            listener->addPhotoBtnActionImageContentViewDelegate(*add);
        }
    }
}

void ImageContentView::imageExViewDidOk(RemoteImageViewEx& slot) {
    if (const auto listener = delegate_.lock()) {
        listener->imageExViewDidOkImageContentViewDelegate(slot);
    }
}

}  // namespace lumesca
