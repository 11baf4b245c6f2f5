/*
 * Shows one picture over the whole screen, under a title bar with a back button, and lets it be
 * enlarged by pinching. setImage fits and centres the picture through setSize, which also stores
 * the fitted size in originalSize_. Each pinch step then multiplies the view's transform and that
 * stored size by the same factor, so the two must be changed together.
 */
#include "chat/ExpanedImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace lumesca {

namespace {

constexpr double kExpandedTitleBarOffsetFromVersion7 = 20;
constexpr double kExpandedBottomMargin = 40;
constexpr double kExpandedSmallPictureWidth = 200;
constexpr double kExpandedOldShortScreenHeight = 480;

}  // namespace

double ExpanedImageView::usableHeight() {
    const ui::Screen& screen = ui::Screen::main();
    const bool modern = screen.systemVersionNumber() >= 7;
    // From system version 7 on, 20 points more are taken off. A 480 point screen loses them on
    // older systems too, so either way it leaves 480 - 40 - 20 = 420 points less the title bar.
    double height = screen.height() - kTitleBarHeight - (modern ? kExpandedTitleBarOffsetFromVersion7 : 0) -
                    kExpandedBottomMargin;
    if (screen.height() == kExpandedOldShortScreenHeight && !modern) {
        height -= kExpandedTitleBarOffsetFromVersion7;
    }
    return height;
}

void ExpanedImageView::init() {
    ui::View::init();
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    setBackgroundColor(ui::Color::white());
    setUserInteractionEnabled(true);

    auto titleBar = ui::make<ui::ImageView>(ui::Rect{0, 0, width, kTitleBarHeight});
    titleBar->setBackgroundColor(ui::Color::rgb(53, 195, 169));
    // The back button lies inside this image view and gets touches only if its parent accepts
    // them.
    titleBar->setUserInteractionEnabled(true);
    auto title = ui::make<ui::Label>(ui::Rect{30, 10, width - 60, 20});
    title->setBackgroundColor(ui::Color::clear());
    title->setFont(ui::Font::system(16));
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText("图片");
    titleBar->addSubview(title);
    auto close = ui::make<ui::Button>(ui::Rect{0, 0, kTitleBarHeight, kTitleBarHeight});
    close->setImage(ui::Image::named("news_back"), ui::ControlState::Normal);
    close->setAccessibilityLabel("返回");
    close->setImage(ui::Image::named("news_back"), ui::ControlState::Highlighted);
    close->setBackgroundColor(ui::Color::clear());
    // The button belongs to this view, so its action holds the view weakly to avoid a cycle.
    std::weak_ptr<ExpanedImageView> weak = selfAs(this);
    close->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) {
            self->closeSelf();
        }
    });
    titleBar->addSubview(close);
    closeButton_ = close;
    addSubview(titleBar);

    // The picture's frames are relative to this scroll view, so their top edge 0 is the lower edge
    // of the title bar.
    bg_ = ui::make<ui::ScrollView>(ui::Rect{0, kTitleBarHeight, width, height - kTitleBarHeight});
    bg_->setBackgroundColor(ui::Color::clear());
    bg_->setUserInteractionEnabled(true);
    expandImageview_ = ui::make<ui::ImageView>(ui::Rect{});
    expandImageview_->setClipsToBounds(true);
    expandImageview_->setUserInteractionEnabled(true);
    expandImageview_->setBackgroundColor(ui::Color::clear());
    auto pinch = ui::make<ui::PinchGestureRecognizer>();
    pinch->addTarget(selfAs(this), &ExpanedImageView::scaGesture);
    expandImageview_->addGestureRecognizer(pinch);
    bg_->addSubview(expandImageview_);
    addSubview(bg_);
}

void ExpanedImageView::setImage(const ui::ImagePtr& image) {
    expandImageview_->setImage(image);
    // Without an image the size is zero, which setSize turns into an empty frame in the middle.
    setSize(image ? image->size() : ui::Size{});
}

void ExpanedImageView::setSize(ui::Size size) {
    const double screenWidth = ui::Screen::main().width();
    const double usable = usableHeight();
    const double w = size.width;
    const double h = size.height;
    ui::Rect frame;
    if (h < screenWidth && w < usable) {
        // A small picture is widened to 200 points so it does not sit as a speck in the window.
        const ui::Size shown = h < kExpandedSmallPictureWidth && w > 0
                                   ? ui::Size{kExpandedSmallPictureWidth, h * kExpandedSmallPictureWidth / w}
                                   : ui::Size{w, h};
        frame = {(screenWidth - shown.width) / 2, (usable - shown.height) / 2, shown.width, shown.height};
    } else if (w < h) {
        // A tall picture fills the usable height. With 400 usable points on a width of 320, one of
        // 600 x 1200 is shown 200 wide and starts at x = 60.
        const double shownWidth = w / h * usable;
        frame = {(screenWidth - shownWidth) / 2, 0, shownWidth, usable};
    } else {
        // The remaining pictures fill the width. With the same window, one of 1200 x 600 is shown
        // 160 high and starts at y = 120.
        const double shownHeight = h / w * screenWidth;
        frame = {0, (usable - shownHeight) / 2, screenWidth, shownHeight};
    }
    // The scale left by earlier pinches is removed first, as a frame set under it would not give
    // the view the intended size.
    expandImageview_->setTransform(ui::AffineTransform::identity());
    expandImageview_->setFrame(frame);
    originalSize_ = frame.size;
}

void ExpanedImageView::scaGesture(ui::GestureRecognizer& recognizer) {
    auto* pinch = dynamic_cast<ui::PinchGestureRecognizer*>(&recognizer);
    if (!pinch) {
        return;
    }
    if (recognizer.state() == ui::GestureState::Ended) {
        // A new pinch reports its scale from 1 again, so the reference value has to return there
        // too.
        lastScale_ = 1;
        return;
    }
    const double screenWidth = ui::Screen::main().width();
    const double usable = usableHeight();
    // The recognizer's scale counts from the start of the gesture, so only the change since the
    // last accepted step is applied. Going from 1 to 1.2 gives the factor 1.2, and going on to 1.3
    // gives 1 - (1.2 - 1.3) = 1.1.
    const double factor = 1 - (lastScale_ - pinch->scale());
    // A step that would exceed the limit in either direction is dropped before lastScale_ changes,
    // so the next one is still measured from the last step applied.
    if (factor * originalSize_.height > kMaxGrowth * usable ||
        factor * originalSize_.width > kMaxGrowth * screenWidth) {
        return;
    }
    expandImageview_->setTransform(
        expandImageview_->transform().concat(ui::AffineTransform::scale(factor, factor)));
    lastScale_ = pinch->scale();
    // Despite its name, this is the size as shown after all accepted steps, not the picture's own.
    // The limit above and the scroll area both rely on that.
    originalSize_ = {originalSize_.width * factor, originalSize_.height * factor};
    bg_->setContentSize(originalSize_);

    // The frame is read after the transform was changed, so it already has the new size.
    const ui::Rect frame = expandImageview_->frame();
    ui::Point origin{(screenWidth - frame.width()) / 2, (usable - frame.height()) / 2};
    if (originalSize_.height >= screenWidth && originalSize_.width >= usable) {
        origin = {(originalSize_.width - frame.width()) / 2, (originalSize_.height - frame.height()) / 2};
    }
    // The view is moved by its centre, which leaves the scale in its transform untouched.
    expandImageview_->setCenter({origin.x + frame.width() / 2, origin.y + frame.height() / 2});
}

void ExpanedImageView::closeSelf() {
    // The parent may hold the last lasting reference to this view; the button's handler keeps its
    // own until this call returns.
    removeFromSuperview();
}

}  // namespace lumesca
