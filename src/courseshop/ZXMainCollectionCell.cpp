/*
 * Lays out a grid cell with a centered icon above a one-line title. init creates both views from
 * the cell's width, and setCellTitle_Icon fills them, so init has to run first.
 */
#include "courseshop/ZXMainCollectionCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

constexpr double kGridCellTitleHeight = 20;
constexpr double kGridCellIconTop = 8;

}  // namespace

ZXMainCollectionCell::ZXMainCollectionCell(ui::Rect frame) : CollectionViewCell(kReuseIdentifier) {
    setFrame(frame);
}

void ZXMainCollectionCell::init() {
    CollectionViewCell::init();
    const double width = bounds().width();
    // For a cell 80 wide the icon is 40 square at x 20, y 8, and the title runs from 53 to 73. The
    // cell must be at least half its width plus 33 high to hold both.
    const double side = width / 2;
    iconView_ = ui::make<ui::ImageView>(ui::Rect{(width - side) / 2, kGridCellIconTop, side, side});
    contentView()->addSubview(iconView_);
    titleLabel_ = ui::make<ui::Label>(ui::Rect{0, kGridCellIconTop + side + 5, width, kGridCellTitleHeight});
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setTextColor(ui::Color::darkGray());
    titleLabel_->setFont(ui::Font::system(14));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(titleLabel_);
}

void ZXMainCollectionCell::setCellTitle_Icon(const std::string& title, const std::string& iconName) {
    titleLabel_->setText(title);
    iconView_->setImage(ui::Image::named(iconName));
}

}  // namespace lumesca
