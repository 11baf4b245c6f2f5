#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class GestureRecognizer;
}  // namespace ui

namespace lumesca {

// Hears the floating picture's two buttons. Both are optional: the defaults do nothing.
class FloatViewDelegate {
  public:
    virtual ~FloatViewDelegate() = default;
    virtual void btnCloseClicked() {}
    virtual void viewClicked() {}
};

// A floating picture with a small close button at its top right, which the person can drag anywhere, also
// partly or wholly off the screen. Closing removes it; its owner may show it again. Main thread only.
class FloatView : public ui::View {
  public:
    FloatView(ui::Rect frame, std::string imageName, double iconWidth, std::string iconImageName);
    static std::shared_ptr<FloatView> initWithFrame_withImgName_withIconWidth_withIconImg(
        ui::Rect frame, const std::string& imageName, double iconWidth, const std::string& iconImageName);
    void init() override;

    // The close button's action: tells the delegate, then leaves the screen.
    void closeView();
    // The picture's action.
    void viewClicked();

    std::weak_ptr<FloatViewDelegate> delegate;
    // Where the current drag began, in the view's own coordinates.
    ui::Point beginpoint;

    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Button>& pictureButton() const { return pictureButton_; }

  private:
    void dragged(ui::GestureRecognizer& recognizer);

    std::string imageName_;
    double iconWidth_;
    std::string iconImageName_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Button> pictureButton_;
    ui::Point dragStartOrigin_;
};

}  // namespace lumesca
