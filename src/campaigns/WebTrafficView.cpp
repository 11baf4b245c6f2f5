/*
 * Builds a modal layer with fixed geometry: init computes the frames once from the main screen's
 * bounds, and there is no later layout pass. The caller gets the overlay back from show already
 * attached, and sets the join block on it afterwards. Both buttons end in removal from the
 * superview.
 */
#include "campaigns/WebTrafficView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "widgets/OverlayHost.h"

namespace lumesca {
namespace {

constexpr double kWebTrafficDimAlpha = 0.5;
constexpr double kWebTrafficJoinWidth = 234;
constexpr double kWebTrafficJoinHeight = 40;
constexpr double kWebTrafficJoinAboveBottom = 20;
constexpr double kWebTrafficCloseSide = 26;

}  // namespace

// The result is not null even without a host view, so a caller can set the join block without
// checking.
std::shared_ptr<WebTrafficView> WebTrafficView::show() {
    auto overlay = ui::make<WebTrafficView>();
    if (const auto host = overlayHostView()) {
        host->addSubview(overlay);
    }
    return overlay;
}

WebTrafficView::WebTrafficView() : ui::View(ui::Screen::main().bounds()) {}

void WebTrafficView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::black().withAlpha(kWebTrafficDimAlpha));

    const ui::Rect area = bounds();
    // On a 375 by 667 screen the picture lands at (36.5, 173.5). The join button is then at x 36.5
    // + 34 = 70.5 and y 173.5 + 320 - 20 - 40 = 433.5.
    const ui::Rect picture{(area.size.width - kImageWidth) / 2, (area.size.height - kImageHeight) / 2,
                           kImageWidth, kImageHeight};
    eventImageView_ = ui::make<ui::ImageView>(picture);
    eventImageView_->setImage(ui::Image::named("WebTrafficEvent"));
    addSubview(eventImageView_);

    joinButton_ = ui::make<ui::Button>(
        ui::Rect{picture.origin.x + (kImageWidth - kWebTrafficJoinWidth) / 2,
                 picture.origin.y + kImageHeight - kWebTrafficJoinAboveBottom - kWebTrafficJoinHeight,
                 kWebTrafficJoinWidth, kWebTrafficJoinHeight});
    joinButton_->setBackgroundImage(ui::Image::named("JoinEvent"));
    joinButton_->setAccessibilityLabel("参加活动");
    addSubview(joinButton_);

    // Centred on the picture's corner, so half of it lies outside the picture. It is a child of
    // the overlay, which is why the picture's origin is added in.
    closeButton_ = ui::make<ui::Button>(ui::Rect{picture.origin.x + kImageWidth - kWebTrafficCloseSide / 2,
                                                 picture.origin.y - kWebTrafficCloseSide / 2,
                                                 kWebTrafficCloseSide, kWebTrafficCloseSide});
    closeButton_->setBackgroundImage(ui::Image::named("CloseWindow"));
    closeButton_->setAccessibilityLabel("关闭");
    addSubview(closeButton_);

    const auto self = selfAs(this);
    joinButton_->addTarget(self, &WebTrafficView::joinAction, ui::ControlEvent::TouchUpInside);
    closeButton_->addTarget(self, &WebTrafficView::closeAction, ui::ControlEvent::TouchUpInside);
}

void WebTrafficView::joinAction(ui::Control&) {
    if (joinBlock_) {
        // Calling a copy lets the block replace joinBlock_ while it is still running.
        const auto block = joinBlock_;
        block();
    }
    removeFromSuperview();
}

void WebTrafficView::closeAction(ui::Control&) {
    removeFromSuperview();
}

}  // namespace lumesca
