/*
 * Lays out one menu row with an icon, a text and an arrow, and fills it on request. init must have
 * run before the row is configured, because it creates the views.
 */
#include "doclibrary/POPDCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

POPDCell::POPDCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void POPDCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    iconImageView_ = ui::make<ui::ImageView>(ui::Rect{10, 12, 20, 20});
    // On a screen 320 wide the text spans 40 to 280, which leaves room for the arrow at 290 to
    // 302.
    labelText_ = ui::make<ui::Label>(ui::Rect{40, 0, width - 80, kHeight});
    accImageView_ = ui::make<ui::ImageView>(ui::Rect{width - 30, 16, 12, 12});
    accImageView_->setImage(ui::Image::named("arrow"));
    contentView()->addSubview(iconImageView_);
    contentView()->addSubview(labelText_);
    contentView()->addSubview(accImageView_);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void POPDCell::configValue_withColor_withImage_isAcc(const std::string& text, ui::Color color, ui::ImagePtr image,
                                                    bool isAcc) {
    // Text, colour, icon and arrow are all set on each call, so a reused row shows nothing from
    // its previous use.
    labelText_->setText(text);
    contentView()->setBackgroundColor(color);
    iconImageView_->setImage(std::move(image));
    accImageView_->setHidden(!isAcc);
}

}  // namespace lumesca
