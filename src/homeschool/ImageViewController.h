#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/ThumbnailPickerView.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class ImageContentView;

// The photos attached to a message being composed, one at a time over the whole screen, with a page label,
// a thumbnail strip and a delete button. It works on the composer's own photo list (the photo grid's), so
// a photo deleted here leaves the message; nothing else is reported back. Main thread only.
class ImageViewController : public ui::ViewController,
                            public CommonAlertViewDelegate,
                            public ThumbnailPickerViewDelegate {
  public:
    static constexpr int kPageLabelTag = 500;

    // The grid whose list is shown and edited in place; the add-tile picture must already be out of it.
    void setImages(std::shared_ptr<ImageContentView> owner) { owner_ = std::move(owner); }
    std::vector<ui::ImagePtr>& getImages();
    void setSelectedIndex(std::int64_t index) { selectedIndex = index; }

    // Hides the status bar for the whole application; closing the pager shows it again.
    void viewDidLoad() override;
    // Upright only, whichever way the phone is held.
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMask::Portrait;
    }
    // Whether the pager asks for no status bar while it shows: in full screen.
    bool prefersStatusBarHidden() const { return isFullScreen; }

    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    void thumbnailPickerView_didSelectImageWithIndex(ThumbnailPickerView& picker, std::size_t index) override;

    void showPrevious();
    void showNext();
    void toggleFullScreen();
    void backBtnAction(ui::Control& sender);
    void deleteBtnAction(ui::Control& sender);

    std::int64_t selectedIndex = 0;
    bool isFullScreen = false;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::View> headerView;
    std::shared_ptr<ThumbnailPickerView> thumbnailPickerView;

  private:
    class Thumbnails;

    void showCurrentImage();
    void updatePageLabel();
    void close();

    std::shared_ptr<ImageContentView> owner_;
    std::shared_ptr<Thumbnails> thumbnails_;
    std::vector<ui::ImagePtr> noImages_;
};

}  // namespace lumesca
