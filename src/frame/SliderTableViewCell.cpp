/*
 * Creates a menu row's subviews once in init and refills them from a SliderRow in
 * setCellDic_with_isHomeCell. The detail text and the disclosure mark share the right end, so at
 * most one is visible after a fill. Each fill sets the visibility of both again, so a reused cell
 * does not show what its previous row left.
 */
#include "frame/SliderTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

SliderTableViewCell::SliderTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void SliderTableViewCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    const double screenWidth = ui::Screen::main().width();

    icon_ = ui::make<ui::ImageView>(ui::Rect{20, 10, 21, 21});
    contentView()->addSubview(icon_);

    nameLab_ = ui::make<ui::Label>(ui::Rect{50, 10, screenWidth / 2, 20});
    nameLab_->setTextAlignment(ui::TextAlignment::Left);
    nameLab_->setFont(ui::Font::boldSystem(16));
    nameLab_->setTextColor(ui::Color::white());
    contentView()->addSubview(nameLab_);

    // On a screen 320 wide the name spans 50 to 210, the detail 140 to 210 and the mark 200 to
    // 208, so both sit over the end of the name's frame.
    const double nameRight = nameLab_->frame().maxX();
    detailLab_ = ui::make<ui::Label>(ui::Rect{nameRight - 70, 10, 70, 20});
    detailLab_->setTextAlignment(ui::TextAlignment::Right);
    detailLab_->setFont(ui::Font::boldSystem(16));
    detailLab_->setTextColor(ui::Color::white());
    contentView()->addSubview(detailLab_);

    sep_ = ui::make<ui::ImageView>(ui::Rect{20, 39, screenWidth, 0.5});
    sep_->setBackgroundColor(ui::Color::white(1.0, 0.3));
    contentView()->addSubview(sep_);

    markImageView_ = ui::make<ui::ImageView>(ui::Rect{nameRight - 10, 12, 8, 15});
    markImageView_->setImage(ui::Image::named("slide_accoessview@2x"));
    contentView()->addSubview(markImageView_);
}

void SliderTableViewCell::setCellDic_with_isHomeCell(const SliderRow& row, bool /*unused*/, bool isHomeCell) {
    icon_->setImage(ui::Image::named(row.icon));
    nameLab_->setText(row.name);
    sep_->setHidden(true);
    markImageView_->setHidden(isHomeCell);
    // An empty detail counts as none, leaving the mark to isHomeCell.
    const bool hasDetail = row.detail && !row.detail->empty();
    detailLab_->setHidden(!hasDetail);
    if (hasDetail) {
        detailLab_->setText(*row.detail);
        // Overrides the choice made from isHomeCell above, as the mark would otherwise lie on the
        // detail text.
        markImageView_->setHidden(true);
    }
}

}  // namespace lumesca
