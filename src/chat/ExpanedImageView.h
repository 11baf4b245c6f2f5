#pragma once

#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class ScrollView;
}  // namespace ui

namespace lumesca {

// A full-window picture under a title bar with a close button; a pinch zooms it up to three times the
// usable area. Main thread only.
class ExpanedImageView : public ui::View {
  public:
    static constexpr double kTitleBarHeight = 44;
    static constexpr double kMaxGrowth = 3;

    using ui::View::View;
    void init() override;

    // Shows the picture laid out for its own size.
    void setImage(const ui::ImagePtr& image);
    void setSize(ui::Size size);
    void scaGesture(ui::GestureRecognizer& recognizer);
    void closeSelf();

    // The height left for the picture below the bars.
    static double usableHeight();

    const std::shared_ptr<ui::ScrollView>& bg() const { return bg_; }
    const std::shared_ptr<ui::ImageView>& expandImageview() const { return expandImageview_; }
    const std::shared_ptr<ui::View>& closeButton() const { return closeButton_; }
    ui::Size originalSize() const { return originalSize_; }
    double lastScale() const { return lastScale_; }

  private:
    std::shared_ptr<ui::ScrollView> bg_;
    std::shared_ptr<ui::ImageView> expandImageview_;
    std::shared_ptr<ui::View> closeButton_;
    double lastScale_ = 1;
    ui::Size originalSize_;
};

}  // namespace lumesca
