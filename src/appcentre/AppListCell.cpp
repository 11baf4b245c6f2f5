/*
 * Draws one app row: init places the parts at fixed positions for the screen's width, and setModel
 * fills them for each app the row comes to show. badgeImageName picks the order-state picture, and
 * null from it hides the badge view.
 */
#include "appcentre/AppListCell.h"

#include "appcentre/AppButton.h"
#include "appcentre/AppModel.h"
#include "platform/net/URL.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

void AppListCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::white());
    const double width = ui::Screen::main().width();
    icon_ = ui::make<RemoteImageView>(ui::Rect{10, 15, 50, 50},
                                      ui::Image::named(AppButton::kPlaceholderImageName));
    const ui::Rect icon = icon_->frame();
    titleLabel_ = ui::make<ui::Label>(ui::Rect{icon.maxX() + 10, icon.y() - 2, 200, 20});
    titleLabel_->setFont(ui::Font::system(15));
    const ui::Rect title = titleLabel_->frame();
    // The title spans y 13 to 33 from x 70, so this label starts at (70, 33) and is 80 - 33 - 10 =
    // 37 high. On a screen 320 wide it is 210 wide and ends at 280, 5 points before the badge.
    detailLabel_ = ui::make<ui::Label>(
        ui::Rect{title.x(), title.maxY(), width - title.x() - 40, kRowHeight - title.maxY() - 10});
    detailLabel_->setFont(ui::Font::system(10));
    detailLabel_->setTextColor(ui::Color::lightGray());
    detailLabel_->setNumberOfLines(1);
    // The line's 79.5 plus 0.5 ends exactly at kRowHeight, so the two must change together.
    sepLine_ = ui::make<ui::View>(ui::Rect{0, 79.5, width, 0.5});
    sepLine_->setBackgroundColor(ui::Color::hex("E9E9E9"));
    orderModelView_ = ui::make<ui::ImageView>(ui::Rect{width - 35, icon.y(), 25, 10});
    for (const std::shared_ptr<ui::View>& part :
         {std::static_pointer_cast<ui::View>(icon_), std::static_pointer_cast<ui::View>(titleLabel_),
          std::static_pointer_cast<ui::View>(detailLabel_), sepLine_,
          std::static_pointer_cast<ui::View>(orderModelView_)}) {
        contentView()->addSubview(part);
    }
}

const char* AppListCell::badgeImageName(const AppModel& model) {
    // Type 3 is tested first and wins over the other fields. An absent inapp_mode does not equal 0
    // here, so such an app gets the ordered or not-ordered badge by its order_mode.
    if (model.type == 3) {
        return nullptr;
    }
    if (model.inapp_mode == 0) {
        return kFreeBadge;
    }
    return model.order_mode == 1 ? kOrderedBadge : kNotOrderedBadge;
}

void AppListCell::setModel(const AppModel& model) {
    icon_->setImageForAllSDK_withDefaultImage(net::URL::withString(model.logo.value_or("")),
                                              ui::Image::named(AppButton::kPlaceholderImageName));
    titleLabel_->setText(model.name.value_or(""));
    detailLabel_->setText(model.introduction.value_or(""));
    const char* badge = badgeImageName(model);
    // Set for each model, since a reused cell still carries the badge of its former row.
    orderModelView_->setHidden(badge == nullptr);
    orderModelView_->setImage(badge ? ui::Image::named(badge) : nullptr);
}

}  // namespace lumesca
