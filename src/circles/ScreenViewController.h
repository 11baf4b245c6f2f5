#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "screens/BaseViewController.h"

namespace lumesca {

class ScreenScreenViewControllerDelegate {
  public:
    virtual ~ScreenScreenViewControllerDelegate() = default;
    // Told just before the pager closes.
    virtual void refreshDetail() = 0;
};

// The full-screen pager of a post's pictures: one picture per page across the width, "n/count" as the
// title, swiped left and right. Main thread only.
class ScreenViewController : public BaseViewController, public ui::ScrollViewDelegate {
  public:
    void viewDidLoad() override;
    void setUI();
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // Tells the delegate, then pops.
    void backBtnClicked() override;

    std::int64_t index = 0;
    std::vector<ui::ImagePtr> imageArray;
    std::shared_ptr<ScreenScreenViewControllerDelegate> delegate;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

  private:
    void showPosition();

    std::shared_ptr<ui::ScrollView> scrollView_;
};

}  // namespace lumesca
