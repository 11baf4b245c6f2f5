#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "widgets/RemoteImageViewEx.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

namespace lumesca {

// What the photo area asks and tells its composer; every operation is optional.
class ImageContentViewDelegate {
  public:
    virtual ~ImageContentViewDelegate() = default;
    // Slot mode: the most photos (none: 9), and whether the add slot shows (none:
    // it does).
    virtual std::optional<int> numberOfPhotos() { return std::nullopt; }
    virtual std::optional<bool> showAddPicButton() { return std::nullopt; }
    // Slot mode: a slot was tapped; its tag is its index (the add slot's equals
    // the number of photos).
    virtual void imageExViewDidOkImageContentViewDelegate(RemoteImageViewEx& /*slot*/) {}
    // Button mode: a photo was tapped, and the whole list.
    virtual void selectedImage_imageArr(const ui::ImagePtr& /*image*/,
                                        const std::vector<ui::ImagePtr>& /*images*/) {}
    // Button mode: the add button was tapped.
    virtual void addPhotoBtnActionImageContentViewDelegate(ui::Button& /*button*/) {}
};

// The photo area of the composers, in one of two modes chosen at creation:
//   - slot mode (the class-space composer): nine tappable slots showing the
//   photos and, after the last
//     one, an add slot; every tap goes to the composer;
//   - button mode (the office-message and homework composers): up to eight
//   photos in rows of four,
//     followed by an add button while there are one to seven.
// The area shows no message at its maximum: the composers refuse further photos
// themselves.
class ImageContentView : public ui::View, public RemoteImageViewExDelegate {
  public:
    static constexpr int kSlotCount = 9;
    static constexpr int kMaxButtonPhotos = 8;
    static constexpr int kButtonTagBase = 100;
    static constexpr const char* kAddImageName = "Add_Photo_Image_Addition";

    // Button mode, with no photos.
    explicit ImageContentView(ui::Rect frame = {}) : View(frame) {}
    // Slot mode: the nine slots, hidden until setImageArrFromClassroomPlus shows
    // the photos.
    static std::shared_ptr<ImageContentView> initWithFrameForSendClassroomTalk_imageArr(
        ui::Rect frame, std::vector<ui::ImagePtr> images);

    std::vector<ui::ImagePtr>& imageArr() { return images_; }
    const std::vector<ui::ImagePtr>& imageArr() const { return images_; }
    void setDelegate(std::weak_ptr<ImageContentViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Slot mode: shows the photos, then the add slot where there is room.
    void setImageArrFromClassroomPlus(std::vector<ui::ImagePtr> images);
    const std::vector<std::shared_ptr<RemoteImageViewEx>>& slots() const { return slots_; }

    // Button mode: rebuilds the photos and the add button from imageArr.
    void reloadImageContentViewFrame();
    void creatPhotoBtnItem(int count);
    void imageBtnClicked(ui::Control& button);
    void addPhotoBtnAction(ui::Control& button);

    void imageExViewDidOk(RemoteImageViewEx& slot) override;

  private:
    void makeSlots();

    std::vector<ui::ImagePtr> images_;
    std::weak_ptr<ImageContentViewDelegate> delegate_;
    std::vector<std::shared_ptr<RemoteImageViewEx>> slots_;
};

}  // namespace lumesca
