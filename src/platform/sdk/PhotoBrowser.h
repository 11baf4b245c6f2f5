#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/BrowserPhoto.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace sdk {

class PhotoBrowser;

// Where the browser's photos come from and whom it tells what the person does. The count and the photo at
// an index are required; the rest are optional.
class PhotoBrowserDelegate {
  public:
    virtual ~PhotoBrowserDelegate() = default;
    virtual std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser& browser) = 0;
    virtual std::shared_ptr<BrowserPhoto> photoBrowser_photoAtIndex(PhotoBrowser& browser,
                                                                    std::size_t index) = 0;
    virtual std::shared_ptr<BrowserPhoto> photoBrowser_thumbPhotoAtIndex(PhotoBrowser&, std::size_t) {
        return nullptr;
    }
    virtual void photoBrowser_didDisplayPhotoAtIndex(PhotoBrowser&, std::size_t) {}
    virtual void photoBrowser_actionButtonPressedForPhotoAtIndex(PhotoBrowser&, std::size_t) {}
    virtual bool photoBrowser_isPhotoSelectedAtIndex(PhotoBrowser&, std::size_t) { return false; }
    virtual void photoBrowser_photoAtIndex_selectedChanged(PhotoBrowser&, std::size_t, bool /*selected*/) {}
    // The person closed a browser that was presented; the default dismisses it.
    virtual void photoBrowserDidFinishModalPresentation(PhotoBrowser& browser);
};

// What the browser offers; set before it is shown.
struct PhotoBrowserOptions {
    bool displayActionButton = true;
    bool displayNavArrows = false;
    bool displaySelectionButtons = false;
    bool alwaysShowControls = false;
    bool zoomPhotosToFill = true;
    bool enableGrid = true;
    bool startOnGrid = false;
    bool enableSwipeToDismiss = true;
    // Seconds after which the controls hide by themselves; 0 keeps them.
    double delayToHideElements = 5;
};

// A full-screen, paged viewer of photos: one page per photo, swiped left and right, with a title "n / count",
// an action button, optional selection marks, and a done button when presented. The delegate gives the
// photos; when it removes one, reloadData() asks again and keeps the current place in range. Photos are
// loaded for the page in view and its neighbours. Main thread only.
class PhotoBrowser : public ui::ViewController, public ui::ScrollViewDelegate {
  public:
    explicit PhotoBrowser(std::weak_ptr<PhotoBrowserDelegate> delegate);

    std::shared_ptr<PhotoBrowserDelegate> delegate() const { return delegate_.lock(); }

    PhotoBrowserOptions& options() { return options_; }
    const PhotoBrowserOptions& options() const { return options_; }

    std::size_t photoCount() const { return count_; }
    std::size_t currentIndex() const { return current_; }
    void setCurrentPhotoIndex(std::size_t index);
    // Asks the delegate again for the count and the photos.
    void reloadData();
    std::shared_ptr<BrowserPhoto> photoAtIndex(std::size_t index);

    // The person's actions. Each is false when it is not offered now.
    bool showNextPhoto();
    bool showPreviousPhoto();
    bool pressDone();
    bool pressAction();
    bool toggleSelection();
    bool swipeToDismiss();
    bool tapPhoto();

    bool areControlsHidden() const { return controlsHidden_; }
    const std::shared_ptr<ui::ScrollView>& pagingScrollView() const { return paging_; }
    // The page view showing photo `index`; null while not loaded.
    std::shared_ptr<ui::ImageView> pageView(std::size_t index) const;
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }
    const std::shared_ptr<ui::Button>& actionButton() const { return actionButton_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  protected:
    // The page in view became photo `index`, after the delegate heard of it; for browsers that add their own
    // controls.
    virtual void didShowPhotoAtIndex(std::size_t /*index*/) {}

  private:
    void layoutPages();
    void showIndex(std::size_t index);
    void loadAround(std::size_t index);
    void setControlsHidden(bool hidden);
    void scheduleHidingControls();

    std::weak_ptr<PhotoBrowserDelegate> delegate_;
    PhotoBrowserOptions options_;
    std::size_t count_ = 0;
    std::size_t current_ = 0;
    std::vector<std::shared_ptr<BrowserPhoto>> photos_;
    std::shared_ptr<ui::ScrollView> paging_;
    std::vector<std::shared_ptr<ui::ImageView>> pages_;
    std::shared_ptr<ui::View> toolbar_;
    std::shared_ptr<ui::Button> doneButton_;
    std::shared_ptr<ui::Button> actionButton_;
    std::shared_ptr<ui::Button> selectionButton_;
    bool controlsHidden_ = false;
    std::uint64_t hideRequest_ = 0;
};

}  // namespace sdk
