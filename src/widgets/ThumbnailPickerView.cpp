/*
 * Keeps a strip of small image views in step with a data source and moves a larger one along it as
 * the selection changes. Each layout pass runs reloadData, which chooses the image indexes that
 * fit, recycles views no longer needed, places the rest and requests their pictures through
 * loadImage. Touches are turned into an image index and go through selectAt, which moves the big
 * thumbnail and tells the delegate; setting the index in code moves it silently. View tags link
 * everything: they say which image a view stands for, and late pictures are checked against them.
 */
#include "widgets/ThumbnailPickerView.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "platform/os/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

namespace lumesca {
namespace {

std::shared_ptr<ui::ImageView> makeThumbnailView(ui::Size size) {
    auto thumbnail = ui::make<ui::ImageView>(ui::Rect{{0, 0}, size});
    thumbnail->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture spill over the edges of its view, so it has to be clipped.
    thumbnail->setClipsToBounds(true);
    thumbnail->setBackgroundColor(ui::Color::gray());
    thumbnail->setBorderWidth(1);
    thumbnail->setBorderColor(ui::Color::white());
    thumbnail->setUserInteractionEnabled(false);
    return thumbnail;
}

// Thumbnails are 16 wide with a gap of 1 between them and none after the last: three take 16 * 3 +
// 2 = 50. Zero is handled apart because count - 1 would wrap around.
double stripWidthFor(std::size_t count) {
    return count == 0 ? 0
                      : ThumbnailPickerView::kThumbnailWidth * static_cast<double>(count) +
                            static_cast<double>(count - 1);
}

// The image indexes an evenly spread sample of `visible` thumbnails shows of `count` images: the first and
// the last always among them, and the first alone when only one thumbnail fits.
std::vector<std::size_t> sampledIndexes(std::size_t count, std::size_t visible) {
    std::vector<std::size_t> indexes;
    indexes.reserve(visible);
    for (std::size_t i = 0; i < visible; ++i) {
        if (visible < count) {
            // With 11 images and 5 places the shares are 0, 0.25, 0.5, 0.75 and 1, giving indexes
            // 0, 2, 5, 7 and 10. A single place gets share 0, which also avoids dividing by zero.
            const float share = visible > 1 ? static_cast<float>(i) / static_cast<float>(visible - 1) : 0.0f;
            indexes.push_back(static_cast<std::size_t>(static_cast<float>(count - 1) * share));
        } else {
            indexes.push_back(i);
        }
    }
    return indexes;
}

}  // namespace

void ThumbnailPickerView::init() {
    Control::init();
    imageQueue_ = std::make_unique<os::DispatchQueue>("image loading queue");
    // The observer holds the picker weakly, so the registration does not keep it alive.
    memoryWarning_ = os::NotificationCenter::defaultCenter().observe(
        ui::kApplicationDidReceiveMemoryWarningNotification,
        [weak = std::weak_ptr<ThumbnailPickerView>(selfAs(this))](const os::Notification&) {
            if (const auto picker = weak.lock()) {
                picker->_memoryWarning();
            }
        });
}

ThumbnailPickerView::~ThumbnailPickerView() {
    // This runs before the members are destroyed, so fetches still waiting see the flag while the
    // queue is being stopped.
    alive_->store(false);
}

void ThumbnailPickerView::setDataSource(const std::shared_ptr<ThumbnailPickerViewDataSource>& dataSource) {
    if (dataSource_.lock() == dataSource) {
        return;
    }
    dataSource_ = dataSource;
    setNeedsLayout();
}

void ThumbnailPickerView::setSelectedIndex_animated(std::size_t index, bool animated) {
    if (index == selectedIndex_) {
        return;
    }
    selectedIndex_ = index;
    // The index is stored even when there is no strip yet; reloadData places the big thumbnail
    // later. kNotFound is stored too, but moves nothing.
    if (index != kNotFound) {
        _updateBigThumbnailPositionVerbose_animated(false, animated);
    }
}

void ThumbnailPickerView::_memoryWarning() {
    // Only spare views are dropped; those on the strip are still held by contentView_.
    reusable_.clear();
}

std::shared_ptr<ui::ImageView> ThumbnailPickerView::shownThumbnail(std::size_t index) const {
    if (!contentView_ || index >= imageCount_) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<ui::ImageView>(
        contentView_->viewWithTag(kThumbnailTagBase + static_cast<int>(index)));
}

std::shared_ptr<ui::ImageView> ThumbnailPickerView::takeThumbnail() {
    if (reusable_.empty()) {
        return makeThumbnailView({kThumbnailWidth, kThumbnailHeight});
    }
    auto thumbnail = std::move(reusable_.back());
    reusable_.pop_back();
    return thumbnail;
}

void ThumbnailPickerView::recycle(const std::shared_ptr<ui::ImageView>& thumbnail) {
    // Thumbnails in use have tags from 100 up, so 0 means already recycled. Without this check a
    // view could enter the pool twice and later be handed out for two positions. Resetting the tag
    // also makes pictures still on their way to this view be discarded.
    if (thumbnail->tag() == 0) {
        return;
    }
    thumbnail->setImage(nullptr);
    thumbnail->setTag(0);
    reusable_.push_back(thumbnail);
    thumbnail->removeFromSuperview();
}

void ThumbnailPickerView::reloadData() {
    const auto source = dataSource_.lock();
    const std::size_t count = source ? source->numberOfImagesForThumbnailPickerView(*this) : 0;
    if (count == 0) {
        return;
    }
    imageCount_ = count;
    const double width = bounds().width();
    std::size_t visible = count;
    if (width < stripWidthFor(count)) {
        // Adding 1 makes up for the gap the last thumbnail lacks: a width of 50 gives 51 / 17 = 3
        // thumbnails, a width of 49 only 2.
        visible = static_cast<std::size_t>(std::max(0.0, std::floor((width + 1) / kThumbnailPitch)));
        LOG_DEBUG("items count: {}, new items count: {}, width: {:.0f}", count, visible, width);
    }
    visibleCount_ = visible;
    const double stripWidth = stripWidthFor(visible);
    shownIndexes_ = sampledIndexes(count, visible);

    if (contentView_) {
        // The loop walks a copy, because recycle removes views from contentView_.
        const std::vector<std::shared_ptr<ui::View>> shown = contentView_->subviews();
        for (const auto& view : shown) {
            const auto thumbnail = std::dynamic_pointer_cast<ui::ImageView>(view);
            const int index = view->tag() - kThumbnailTagBase;
            if (thumbnail && std::find(shownIndexes_.begin(), shownIndexes_.end(),
                                       static_cast<std::size_t>(index)) == shownIndexes_.end()) {
                recycle(thumbnail);
            }
        }
        ui::Rect frame = contentView_->frame();
        frame.size.width = stripWidth;
        contentView_->setFrame(frame);
    } else {
        contentView_ = ui::make<ui::View>(ui::Rect{0, 0, stripWidth, kThumbnailHeight});
        contentView_->setUserInteractionEnabled(false);
        contentView_->setBackgroundColor(ui::Color::clear());
        addSubview(contentView_);
    }

    for (std::size_t position = 0; position < shownIndexes_.size(); ++position) {
        const std::size_t index = shownIndexes_[position];
        // A view already showing this image stays in use and only moves to its new position.
        auto thumbnail = shownThumbnail(index);
        if (!thumbnail) {
            thumbnail = takeThumbnail();
        }
        const int tag = kThumbnailTagBase + static_cast<int>(index);
        thumbnail->setTag(tag);
        thumbnail->setFrame(
            {kThumbnailPitch * static_cast<double>(position), 0, kThumbnailWidth, kThumbnailHeight});
        contentView_->addSubview(thumbnail);
        loadImage(index, thumbnail, tag);
    }
    _updateBigThumbnailPositionVerbose_animated(false, false);
}

void ThumbnailPickerView::reloadThumbnailAtIndex(std::size_t index) {
    if (const auto thumbnail = shownThumbnail(index)) {
        loadImage(index, thumbnail, thumbnail->tag());
        if (index == selectedIndex_ && bigThumbnail_) {
            loadImage(index, bigThumbnail_, bigThumbnail_->tag());
        }
    }
}

void ThumbnailPickerView::loadImage(std::size_t index, const std::shared_ptr<ui::ImageView>& target,
                                    int tag) {
    const bool big = target == bigThumbnail_;
    // The worker uses the plain pointer only after checking the flag. It does not lock weakPicker,
    // as that could leave the worker holding the last reference and destroying the picker off the
    // main thread.
    imageQueue_->async([source = dataSource_, alive = alive_, picker = this,
                        weakPicker = std::weak_ptr<ThumbnailPickerView>(selfAs(this)),
                        weakTarget = std::weak_ptr<ui::ImageView>(target), index, tag, big] {
        auto dataSource = source.lock();
        if (!dataSource || !alive->load()) {
            // The last hold on the data source (a screen) is let go on the main thread.
            os::dispatch_main([released = std::move(dataSource)] {});
            return;
        }
        ui::ImagePtr image = dataSource->thumbnailPickerView_imageAtIndex(*picker, index);
        os::dispatch_main([released = std::move(dataSource), weakPicker, weakTarget, image = std::move(image),
                           index, tag, big] {
            // The tag alone is not enough for the big thumbnail: with 0, 2, 5, 7 and 10 shown,
            // images 1 and 3 both settle over thumbnail 2 and give it tag 1002. Comparing the
            // selected index tells their pictures apart.
            const auto owner = weakPicker.lock();
            const auto view = weakTarget.lock();
            // A thumbnail reused for another image, or a big thumbnail moved on, keeps its new picture.
            if (owner && view && view->tag() == tag && (!big || owner->selectedIndex() == index)) {
                view->setImage(image);
            }
        });
    });
}

void ThumbnailPickerView::_updateBigThumbnailPositionVerbose_animated(bool tellDelegate, bool animated) {
    if (selectedIndex_ == kNotFound || !contentView_ || contentView_->subviews().empty()) {
        return;
    }
    // The selected image's thumbnail, else the nearest shown one: one above, one below, two above, ...
    std::shared_ptr<ui::ImageView> found = shownThumbnail(selectedIndex_);
    // Indexes past either end are harmless: shownThumbnail returns null from imageCount_ on, and
    // the check before the subtraction keeps it from wrapping below zero.
    for (std::size_t distance = 1; !found && distance < imageCount_; ++distance) {
        found = shownThumbnail(selectedIndex_ + distance);
        if (!found && selectedIndex_ >= distance) {
            found = shownThumbnail(selectedIndex_ - distance);
        }
    }
    if (!found) {
        return;
    }
    if (!bigThumbnail_) {
        bigThumbnail_ = makeThumbnailView({kBigThumbnailWidth, kBigThumbnailHeight});
        addSubview(bigThumbnail_);
    }
    const ui::Point target = contentView_->convertPoint(found->center(), this);
    if (animated) {
        View::animate(kMoveDuration, [big = bigThumbnail_, target] { big->setCenter(target); });
    } else {
        bigThumbnail_->setCenter(target);
    }
    // Over the thumbnail of image 5, tagged 105, this becomes 1005; layoutSubviews subtracts the
    // offset to find that thumbnail again.
    bigThumbnail_->setTag(found->tag() + kBigThumbnailTagOffset);
    loadImage(selectedIndex_, bigThumbnail_, bigThumbnail_->tag());
    bringSubviewToFront(bigThumbnail_);

    if (tellDelegate) {
        if (const auto listener = delegate_.lock()) {
            listener->thumbnailPickerView_didSelectImageWithIndex(*this, selectedIndex_);
        }
    }
}

void ThumbnailPickerView::layoutSubviews() {
    Control::layoutSubviews();
    // reloadData has to come first, as it may create or resize the strip. It places the big
    // thumbnail against the strip's old position, so once the strip is centred the big one is
    // aligned again below.
    reloadData();
    if (contentView_) {
        contentView_->setCenter(bounds().center());
    }
    if (bigThumbnail_) {
        ui::Point center = bigThumbnail_->center();
        center.y = bounds().midY();
        if (contentView_) {
            if (const auto under = contentView_->viewWithTag(bigThumbnail_->tag() - kBigThumbnailTagOffset)) {
                center.x = contentView_->convertPoint(under->center(), this).x;
            }
        }
        bigThumbnail_->setCenter(center);
    }
}

void ThumbnailPickerView::selectAt(std::size_t index) {
    // Callers make sure there is at least one image; with none, imageCount_ - 1 would wrap around.
    selectedIndex_ = std::min(index, imageCount_ - 1);
    _updateBigThumbnailPositionVerbose_animated(true, false);
}

void ThumbnailPickerView::beginTracking(ui::Point location) {
    if (!contentView_ || imageCount_ == 0 || visibleCount_ == 0) {
        return;
    }
    // A touch picks the image of the thumbnail under it: with 11 images and 5 thumbnails, x = 40
    // is in slot 2, and 10 * 2 / 4 gives image 5, the one shown there.
    const double x = location.x - contentView_->frame().minX();
    const double last = static_cast<double>(imageCount_ - 1);
    // With a single thumbnail for several images, a touch picks the image that thumbnail shows.
    const double index =
        visibleCount_ > 1
            ? std::floor(last * std::floor(x / kThumbnailPitch) / static_cast<double>(visibleCount_ - 1))
            : 0.0;
    selectAt(static_cast<std::size_t>(std::clamp(index, 0.0, last)));
}

void ThumbnailPickerView::continueTracking(ui::Point location) {
    if (!contentView_ || imageCount_ == 0 || visibleCount_ == 0) {
        return;
    }
    const double x = location.x - contentView_->frame().minX();
    const double last = static_cast<double>(imageCount_ - 1);
    // Dragging spreads all images over the strip's width, so it also reaches those without a
    // thumbnail: on a strip 84 wide with 11 images, x = 35 gives 350 / 84, image 4. A finger
    // beyond either end is clamped to the first or last image before the cast, which could not
    // hold a negative value.
    const double index = std::floor(last * x / contentView_->bounds().width());
    selectAt(static_cast<std::size_t>(std::clamp(index, 0.0, last)));
}

}  // namespace lumesca
