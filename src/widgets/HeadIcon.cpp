/*
 * Keeps an avatar button round at both its sizes and fills its background from an address or a
 * placeholder. The placeholder's name has to be set before setImageUrl, which reads it at the
 * moment of the call. setIsZoomIn changes the bounds, and layoutSubviews takes the corner radius
 * from their width.
 */
#include "widgets/HeadIcon.h"

#include "platform/net/URL.h"
#include "platform/sdk/WebImageViews.h"

namespace lumesca {

HeadIcon::HeadIcon(ui::Rect frame) : ui::Button(frame), originWidth_(frame.width()) {}

void HeadIcon::init() {
    ui::Button::init();
    setAccessibilityLabel("头像");
    setBorderColor(ui::Color::white());
    setClipsToBounds(true);
}

void HeadIcon::setPlaceholderImage(std::optional<std::string> name) {
    placeholderImage_ = std::move(name);
    setBackgroundImage(placeholderImage_ ? ui::Image::named(*placeholderImage_) : nullptr);
}

void HeadIcon::setImageUrl(const std::string& text) {
    const ui::ImagePtr placeholder = placeholderImage_ ? ui::Image::named(*placeholderImage_) : nullptr;
    const auto url = net::URL::withString(text);
    const auto self = std::static_pointer_cast<ui::Button>(selfAs(this));
    if (!url || !self) {
        // An earlier load that finished later would otherwise replace the placeholder.
        sdk::cancelImageLoad(*this);
        setBackgroundImage(placeholder);
        return;
    }
    sdk::setBackgroundImageWithURL(self, url->absoluteString(), ui::ControlState::Normal, placeholder);
}

void HeadIcon::setIsZoomIn(bool zoomIn) {
    isZoomIn_ = zoomIn;
    // The side comes from the original width, so repeated calls do not add up: 50 becomes 70 at
    // 1.4 however often it is enlarged. A new zoomInTimes_ shows only at the next call.
    const double side = zoomIn ? originWidth_ * zoomInTimes_ : originWidth_;
    const ui::Point centre = center();
    setBounds({0, 0, side, side});
    setCenter(centre);
}

void HeadIcon::layoutSubviews() {
    ui::Button::layoutSubviews();
    setClipsToBounds(true);
    setCornerRadius(bounds().width() / 2);
}

}  // namespace lumesca
