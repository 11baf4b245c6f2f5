#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "screens/BaseViewController.h"

namespace ui {
class ImageView;
}

namespace lumesca {

// Remote pictures one page at a time (a message's photo attachments, a check-in
// photo), with the counter "current/total" in the bar. Presented modally; its
// back button dismisses it. Each downloaded picture is kept as a copy 600
// pixels high, which bounds the memory of large photos.
class DetailImageViewController : public BaseViewController, public ui::ScrollViewDelegate {
  public:
    static constexpr int kKeptPictureHeight = 600;
    static constexpr const char* kPlaceholderImageName = "app_stub_image";

    // No index counts as the first picture.
    DetailImageViewController(std::vector<std::string> urls, std::optional<double> index = std::nullopt);

    void viewDidLoad() override;
    void backBtnClicked() override;

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    const std::vector<std::string>& imagesArr() const { return urls_; }
    double imageIndexNumber() const { return index_; }
    const std::shared_ptr<ui::ScrollView>& imageScrollView();
    const std::vector<std::shared_ptr<ui::ImageView>>& pageViews() const { return pageViews_; }
    const std::shared_ptr<ui::Label>& counterLabel() const { return titleLabel; }

    // The picture redrawn 600 pixels high, its proportions kept; nothing for a
    // picture without pixels.
    static ui::ImagePtr keptCopy(const ui::ImagePtr& picture);

  private:
    std::vector<std::string> urls_;
    double index_;
    std::shared_ptr<ui::ScrollView> imageScrollView_;
    std::vector<std::shared_ptr<ui::ImageView>> pageViews_;
};

}  // namespace lumesca
