#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "screens/BaseViewController.h"

namespace ui {
class ImageView;
}

namespace lumesca {

class BigImageViewControllerDelegate {
  public:
    virtual ~BigImageViewControllerDelegate() = default;
    // A picture was deleted; `index` is the one shown now.
    virtual void deleteImage(int index) = 0;
};

// Pictures in memory one page at a time, with the counter "current/total" in
// the bar, and, where asked for, a delete button. The list is the caller's own:
// a deletion here is a deletion there. A tap shows or hides the bar (the first
// tap leaves it as it is).
class BigImageViewController : public BaseViewController, public ui::ScrollViewDelegate {
  public:
    using ImageList = std::vector<ui::ImagePtr>;
    static constexpr int kPagerTag = 501;

    BigImageViewController(std::shared_ptr<ImageList> images, int index, bool showDelete = false);

    void viewDidLoad() override;

    void setDelegate(std::weak_ptr<BigImageViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Deletes the picture shown, without asking. Once none is left the delete
    // button goes.
    void delImage();
    void reloadImages();
    // The current picture alone, fitted and centred on the screen.
    void showImage();
    // A tap: shows or hides the bar.
    void keyboardHide();

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    const std::shared_ptr<ImageList>& arrImages() const { return images_; }
    int nIndex() const { return index_; }
    bool bShowDel() const { return showDelete_; }
    bool bShowNavigation() const { return showNavigation_; }
    const std::shared_ptr<ui::ScrollView>& scrollView();
    const std::vector<std::shared_ptr<ui::ImageView>>& arrImageViews() const { return imageViews_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& counterLabel() const { return titleLabel; }
    const std::shared_ptr<ui::Button>& rightButton() const { return m_rightBtn; }
    const std::shared_ptr<ui::ImageView>& navigationBar() const { return navigationBG; }

  private:
    void showCounter();

    std::shared_ptr<ImageList> images_;
    int index_;
    bool showDelete_;
    bool showNavigation_ = false;
    std::weak_ptr<BigImageViewControllerDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<std::shared_ptr<ui::ImageView>> imageViews_;
    std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace lumesca
