/*
 * Lays out an app tile once in init from the button's size, then fills it from an AppModel in
 * showApp. badgeImageName alone decides the badge, and showApp hides the badge view when it
 * returns null. The subviews exist only after init, so showApp must come later.
 */
#include "appcentre/AppButton.h"

#include <algorithm>

#include "appcentre/AppModel.h"
#include "platform/net/URL.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

AppButton::AppButton(ui::Rect frame) : Button(frame) {}

void AppButton::init() {
    Button::init();
    const ui::Size size = bounds().size;
    // For a 70 by 80 button the smaller of 60 and 60 gives a side of 40: the icon starts at x 15,
    // the name at y 43, and the badge, centred on the icon's corner, at (5, -10).
    const double side = 2.0 / 3.0 * std::min(size.width - 10, size.height - 20);
    iconView_ = ui::make<RemoteImageView>(ui::Rect{(size.width - side) / 2, 0, side, side},
                                          ui::Image::named(kPlaceholderImageName));
    iconView_->setCornerRadius(kIconCornerRadius);
    iconView_->setClipsToBounds(true);
    // The subviews take no touches, so a tap on them reaches the button itself.
    iconView_->setUserInteractionEnabled(false);
    addSubview(iconView_);

    nameLabel_ = ui::make<ui::Label>(ui::Rect{0, side + kTitleGap, size.width, kTitleHeight});
    nameLabel_->setFont(ui::Font::system(12));
    nameLabel_->setTextColor(ui::Color::darkGray());
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    nameLabel_->setUserInteractionEnabled(false);
    addSubview(nameLabel_);

    const ui::Rect icon = iconView_->frame();
    badgeView_ = ui::make<ui::ImageView>(
        ui::Rect{icon.x() - kBadgeSide / 2, icon.y() - kBadgeSide / 2, kBadgeSide, kBadgeSide});
    badgeView_->setHidden(true);
    badgeView_->setUserInteractionEnabled(false);
    addSubview(badgeView_);
}

const char* AppButton::badgeImageName(const AppModel& app) {
    // An absent inapp_mode counts as 0, which leads to the free badge unless type is 3. With any
    // other mode, only order_mode 1 together with overdue 1 gives a badge.
    if (app.inapp_mode.value_or(0) != 0) {
        return app.order_mode == 1 && app.overdue == 1 ? kOverdueBadgeImageName : nullptr;
    }
    return app.type == 3 ? nullptr : kFreeBadgeImageName;
}

void AppButton::showApp(const AppModel& app) {
    nameLabel_->setText(app.name.value_or(""));
    iconView_->setImageForAllSDK_withDefaultImage(net::URL::withString(app.logo.value_or("")),
                                                  ui::Image::named(kPlaceholderImageName));
    const char* badge = badgeImageName(app);
    // Picture and visibility are both set on each call, so no badge of an app shown before stays
    // behind.
    badgeView_->setImage(badge ? ui::Image::named(badge) : nullptr);
    badgeView_->setHidden(badge == nullptr);
}

std::string AppButton::displayedText() const {
    return nameLabel_ ? nameLabel_->text() : std::string();
}

}  // namespace lumesca
