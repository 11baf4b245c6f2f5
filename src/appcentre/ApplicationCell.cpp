/*
 * Shows one app in a collection cell. init creates the subviews with empty frames, layoutSubviews
 * sizes them from the cell's width, and setModel fills them, so init has to come before either.
 */
#include "appcentre/ApplicationCell.h"

#include "appcentre/AppButton.h"
#include "appcentre/AppModel.h"
#include "platform/net/URL.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

void ApplicationCell::init() {
    CollectionViewCell::init();
    setBackgroundColor(ui::Color::white());
    iconView_ = ui::make<RemoteImageView>(ui::Rect{}, ui::Image::named(AppButton::kPlaceholderImageName));
    nameLabel_ = ui::make<ui::Label>(ui::Rect{});
    nameLabel_->setFont(ui::Font::system(10));
    nameLabel_->setTextColor(ui::Color::darkGray());
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    badgeView_ = ui::make<ui::ImageView>(ui::Rect{});
    badgeView_->setHidden(true);
    addSubview(iconView_);
    addSubview(nameLabel_);
    // Added last so that the badge is drawn over the icon.
    addSubview(badgeView_);
}

void ApplicationCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    // The icon is a square with 20 on either side, so the cell must be wider than 40. At width 100
    // the icon is 60 and the name spans 80 to 100, which needs a height of 100.
    const double side = bounds().width() - 40;
    iconView_->setFrame({20, 20, side, side});
    nameLabel_->setFrame({0, 20 + side, bounds().width(), 20});
    // Half the badge's side is taken off so its centre sits on the icon's top left corner.
    badgeView_->setFrame({20 - AppButton::kBadgeSide / 2, 20 - AppButton::kBadgeSide / 2, AppButton::kBadgeSide,
                          AppButton::kBadgeSide});
}

void ApplicationCell::setModel(std::shared_ptr<AppModel> model) {
    model_ = std::move(model);
    // Both paths set icon, name and badge visibility, so nothing of a previously shown app
    // remains.
    if (!model_) {
        iconView_->setImage(nullptr);
        nameLabel_->setText("");
        badgeView_->setHidden(true);
        return;
    }
    iconView_->setImageForAllSDK_withDefaultImage(net::URL::withString(model_->logo.value_or("")),
                                                  ui::Image::named(AppButton::kPlaceholderImageName));
    nameLabel_->setText(model_->name.value_or(""));
    const char* badge = AppButton::badgeImageName(*model_);
    badgeView_->setImage(badge ? ui::Image::named(badge) : nullptr);
    badgeView_->setHidden(badge == nullptr);
}

}  // namespace lumesca
