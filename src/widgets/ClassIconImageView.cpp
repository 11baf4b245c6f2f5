/*
 * Shows an avatar as two layers over the view's own image, which serves as the ring: a picture
 * view and a button above it. The setters differ in whether they touch the ring, the inset and the
 * corners; those that take an IconPicture end in show(), which sorts it into an image to display
 * or an address to load. A tap goes from the button to headIconClicked() and on to the delegate,
 * if it still exists.
 */
#include "widgets/ClassIconImageView.h"

#include "platform/ui/Button.h"
#include "platform/ui/SpokenName.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

ClassIconImageView::ClassIconImageView(ui::Rect frame) : ui::ImageView(frame) {}

void ClassIconImageView::init() {
    ui::ImageView::init();
    const ui::Size size = bounds().size;
    const ui::Rect inner{kStandardInset, kStandardInset, size.width - 2 * kStandardInset,
                         size.height - 2 * kStandardInset};
    classIconView_ = ui::make<RemoteImageView>(inner);
    addSubview(classIconView_);
    // Added after the picture so that it lies on top and receives the taps. insetIcon() resizes
    // only the picture; the button keeps this area.
    classIconBtn_ = ui::make<ui::Button>(inner);
    classIconBtn_->setAccessibilityLabel(kSpokenName);
    classIconBtn_->addAction(ui::ControlEvent::TouchUpInside,
                             [weak = std::weak_ptr<ClassIconImageView>(selfAs(this))](ui::Control&) {
                                 if (auto icon = weak.lock()) {
                                     icon->headIconClicked();
                                 }
                             });
    addSubview(classIconBtn_);
}

void ClassIconImageView::setSpokenOwner(std::string_view owner) {
    classIconBtn_->setAccessibilityLabel(ui::spokenInRow(owner, kSpokenName));
}

void ClassIconImageView::insetIcon(double inset) {
    const ui::Size size = bounds().size;
    classIconView_->setFrame({inset, inset, size.width - 2 * inset, size.height - 2 * inset});
    classIconView_->setClipsToBounds(true);
    // Half the side makes a square icon a circle: a 60-point view with inset 5 has a 50-point icon
    // and a radius of 25.
    classIconView_->setCornerRadius((size.width - 2 * inset) / 2);
}

void ClassIconImageView::showRing() {
    setImage(ui::Image::named(kRingImageName));
}

void ClassIconImageView::setNewImage_withDefaultImg(const IconPicture& picture,
                                                    const std::optional<std::string>& defaultName) {
    showRing();
    classIconView_->setClipsToBounds(true);
    classIconView_->setCornerRadius((frame().width() - 2 * kStandardInset) / 2);
    show(picture, defaultName, true);
}

void ClassIconImageView::setNewImage_WithSpeWith_withDefaultImg(
    const IconPicture& picture, std::int32_t inset, const std::optional<std::string>& defaultName) {
    insetIcon(inset);
    showRing();
    show(picture, defaultName, false);
}

void ClassIconImageView::setImage_WithSpeWith(ui::ImagePtr ring, std::int32_t inset) {
    insetIcon(inset);
    setImage(std::move(ring));
}

void ClassIconImageView::setClassImage_withDefaultImg(const IconPicture& picture,
                                                      const std::optional<std::string>& defaultName) {
    show(picture, defaultName, true);
}

void ClassIconImageView::show(const IconPicture& picture, const std::optional<std::string>& defaultName,
                              bool extensionRequired) {
    const ui::ImagePtr defaultImage = defaultName ? ui::Image::named(*defaultName) : nullptr;
    std::optional<net::URL> url;
    if (const auto* given = std::get_if<net::URL>(&picture)) {
        url = *given;
    } else if (const auto* text = std::get_if<std::string>(&picture)) {
        url = net::URL::withString(*text);
    } else {
        // The variant holds a picture or nothing here; for nothing, get_if gives null and the icon
        // is handed a null picture. The default plays no part in this branch.
        const auto* image = std::get_if<ui::ImagePtr>(&picture);
        classIconView_->showPicture(image ? *image : nullptr);
        return;
    }
    if (url && extensionRequired) {
        // The test looks for lower-case text anywhere in the address: "/jpg/7" passes and "a.JPG"
        // does not. A rejected address is only dropped, so the call below still runs and leaves
        // the default showing.
        const std::string& address = url->absoluteString();
        if (address.find("jpg") == std::string::npos && address.find("png") == std::string::npos) {
            url.reset();
        }
    }
    classIconView_->setImageForAllSDK_withDefaultImage(std::move(url), defaultImage);
}

void ClassIconImageView::headIconClicked() {
    if (auto listener = m_headClkDelegate()) {
        listener->headBeClicked();
    }
}

}  // namespace lumesca
