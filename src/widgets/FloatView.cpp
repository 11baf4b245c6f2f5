/*
 * Shows a picture button and a close button in a view that follows the person's drag. The
 * constructor only stores its values; init builds the subviews, because their handlers need a
 * shared handle to the view, which does not exist during construction. Taps end in closeView and
 * viewClicked, which tell the delegate if it is still alive, while the pan ends in dragged.
 */
#include "widgets/FloatView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"

namespace lumesca {

FloatView::FloatView(ui::Rect frame, std::string imageName, double iconWidth, std::string iconImageName)
    : ui::View(frame),
      imageName_(std::move(imageName)),
      iconWidth_(iconWidth),
      iconImageName_(std::move(iconImageName)) {}

std::shared_ptr<FloatView> FloatView::initWithFrame_withImgName_withIconWidth_withIconImg(
    ui::Rect frame, const std::string& imageName, double iconWidth, const std::string& iconImageName) {
    return ui::make<FloatView>(frame, imageName, iconWidth, iconImageName);
}

void FloatView::init() {
    ui::View::init();
    const double width = frame().width();
    const double height = frame().height();
    // The view owns the buttons and the recognizer, and they own their handlers, so the handlers
    // hold the view weakly to avoid a cycle.
    const std::weak_ptr<FloatView> weak = selfAs(this);

    closeButton_ = ui::make<ui::Button>(ui::Rect{width - iconWidth_, 0, iconWidth_, iconWidth_});
    closeButton_->setImage(ui::Image::named(iconImageName_));
    closeButton_->setAccessibilityLabel("关闭");
    closeButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto view = weak.lock()) {
            view->closeView();
        }
    });
    addSubview(closeButton_);

    // In a frame of 120 by 150 with an icon width of 20, the close button is a 20 square at (100,
    // 0) and the picture is 100 by 130 at (0, 20): they meet at a corner without overlapping.
    pictureButton_ = ui::make<ui::Button>(ui::Rect{0, iconWidth_, width - iconWidth_, height - iconWidth_});
    pictureButton_->setImage(ui::Image::named(imageName_));
    pictureButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto view = weak.lock()) {
            view->viewClicked();
        }
    });
    addSubview(pictureButton_);

    // The drag lets the buttons still take their taps.
    auto pan = ui::make<ui::PanGestureRecognizer>();
    pan->setCancelsTouchesInView(false);
    pan->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
        if (const auto view = weak.lock()) {
            view->dragged(recognizer);
        }
    });
    addGestureRecognizer(pan);
}

void FloatView::dragged(ui::GestureRecognizer& recognizer) {
    auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
    if (pan.state() == ui::GestureState::Began) {
        beginpoint = pan.locationInView(this);
        dragStartOrigin_ = frame().origin;
        return;
    }
    if (pan.state() == ui::GestureState::Changed) {
        // The translation counts from the start of the drag, so it is added to the origin saved
        // then, not to the current frame. From x 40, translations of 10 and then 25 give 50 and
        // 65; adding to the current frame would give 75.
        const ui::Point moved = pan.translationInView(superview().get());
        ui::Rect shifted = frame();
        shifted.origin = {dragStartOrigin_.x + moved.x, dragStartOrigin_.y + moved.y};
        setFrame(shifted);
    }
}

void FloatView::closeView() {
    if (const auto listener = delegate.lock()) {
        listener->btnCloseClicked();
    }
    // Removal does not depend on the delegate: without one the view still closes.
    removeFromSuperview();
}

void FloatView::viewClicked() {
    if (const auto listener = delegate.lock()) {
        listener->viewClicked();
    }
}

}  // namespace lumesca
