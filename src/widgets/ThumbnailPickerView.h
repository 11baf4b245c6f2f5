#pragma once

#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "platform/os/DispatchQueue.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace ui {
class ImageView;
}

namespace lumesca {

class ThumbnailPickerView;

class ThumbnailPickerViewDataSource {
  public:
    virtual ~ThumbnailPickerViewDataSource() = default;
    virtual std::size_t numberOfImagesForThumbnailPickerView(ThumbnailPickerView& picker) = 0;
    // Asked off the main thread: it must be safe to call there, and must not touch the picker, which is
    // passed only to tell pickers apart.
    virtual ui::ImagePtr thumbnailPickerView_imageAtIndex(const ThumbnailPickerView& picker,
                                                          std::size_t index) = 0;
};

class ThumbnailPickerViewDelegate {
  public:
    virtual ~ThumbnailPickerViewDelegate() = default;
    virtual void thumbnailPickerView_didSelectImageWithIndex(ThumbnailPickerView& /*picker*/,
                                                             std::size_t /*index*/) {}
};

// A thin strip of tiny thumbnails with a larger one riding over the selected image, like a scrubber: a
// finger dragged along the strip picks an image. When there are more images than fit, the strip shows an
// evenly spread sample of them, always with the first and the last. Images are asked of the data source
// on a background queue and set on the main thread; small thumbnails are reused.
class ThumbnailPickerView : public ui::Control {
  public:
    static constexpr std::size_t kNotFound =
        static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
    static constexpr double kThumbnailWidth = 16;
    static constexpr double kThumbnailHeight = 13;
    static constexpr double kThumbnailPitch = 17;
    static constexpr double kBigThumbnailWidth = 36;
    static constexpr double kBigThumbnailHeight = 27;
    static constexpr int kThumbnailTagBase = 100;
    static constexpr int kBigThumbnailTagOffset = 900;
    static constexpr double kMoveDuration = 0.2;

    using Control::Control;
    ~ThumbnailPickerView() override;
    void init() override;

    std::size_t selectedIndex() const { return selectedIndex_; }
    // Moves the big thumbnail without telling the delegate.
    void setSelectedIndex(std::size_t index) { setSelectedIndex_animated(index, false); }
    void setSelectedIndex_animated(std::size_t index, bool animated);

    void setDataSource(const std::shared_ptr<ThumbnailPickerViewDataSource>& dataSource);
    void setDelegate(std::weak_ptr<ThumbnailPickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void reloadData();
    void reloadThumbnailAtIndex(std::size_t index);

    std::size_t visibleThumbnailsCount() const { return visibleCount_; }
    // The image indexes the strip shows, in order.
    const std::vector<std::size_t>& shownIndexes() const { return shownIndexes_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::ImageView>& bigThumbnailImageView() const { return bigThumbnail_; }
    std::size_t reusableThumbnailCount() const { return reusable_.size(); }

    void layoutSubviews() override;

  protected:
    void beginTracking(ui::Point location) override;
    void continueTracking(ui::Point location) override;

  private:
    void _memoryWarning();
    void _updateBigThumbnailPositionVerbose_animated(bool tellDelegate, bool animated);
    std::shared_ptr<ui::ImageView> shownThumbnail(std::size_t index) const;
    std::shared_ptr<ui::ImageView> takeThumbnail();
    void recycle(const std::shared_ptr<ui::ImageView>& thumbnail);
    // Asks the data source for an image off the main thread and puts it on `target` while it still shows
    // `tag` (the big thumbnail: while `index` is still the selected one).
    void loadImage(std::size_t index, const std::shared_ptr<ui::ImageView>& target, int tag);
    void selectAt(std::size_t index);

    std::size_t selectedIndex_ = kNotFound;
    std::weak_ptr<ThumbnailPickerViewDataSource> dataSource_;
    std::weak_ptr<ThumbnailPickerViewDelegate> delegate_;
    std::size_t imageCount_ = 0;
    std::size_t visibleCount_ = 0;
    std::vector<std::size_t> shownIndexes_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ImageView> bigThumbnail_;
    std::vector<std::shared_ptr<ui::ImageView>> reusable_;
    os::ObserverToken memoryWarning_;
    // Cleared when the picker goes, so that fetches still queued skip the data source.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    // Last: it is stopped (and its worker joined) first when the picker goes.
    std::unique_ptr<os::DispatchQueue> imageQueue_;
};

}  // namespace lumesca
