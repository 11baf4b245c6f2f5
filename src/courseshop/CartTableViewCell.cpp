/*
 * Lays out a cart item's row in init() and fills it in setContent_withIndexPath(). Positions run
 * from left to right, each derived from the one before: check box, picture, then a column of five
 * text lines. The base class supplies the button that serves as the check box; the row only
 * displays the item's chosen state and does not change it.
 */
#include "courseshop/CartTableViewCell.h"

#include "courseshop/MyBagCellLayout.h"
#include "foundation/Money.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kCartCheckSide = 30;
constexpr double kCartPictureWidth = 100;
constexpr double kCartLineHeight = 22;

}  // namespace

void CartTableViewCell::init() {
    MybagCellBase::init();
    using namespace MyBagCellLayout;
    const double width = ui::Screen::main().width();
    setFrame({0, 0, width, kHeight});
    auto& content = *contentView();
    // Centred vertically: (140 - 30) / 2 puts the box at y 55.
    btnButton()->setFrame({kMargin, (kHeight - kCartCheckSide) / 2, kCartCheckSide, kCartCheckSide});
    btnButton()->setImage(ui::Image::named("login_unselected"));
    btnButton()->setImage(ui::Image::named("login_selected"), ui::ControlState::Selected);
    btnButton()->setAccessibilityLabel("选择");
    const double pictureX = 2 * kMargin + kCartCheckSide;
    picture_ = addPicture(content, {pictureX, kMargin, kCartPictureWidth, kHeight - 2 * kMargin});
    const double left = pictureX + kCartPictureWidth + kMargin;
    const double textWidth = width - left - kMargin;
    double y = kMargin;
    // Each call places a label at y and moves y down by 22, so the order of the calls below is the
    // order on screen. The five lines take 110 of the row's 140 points. It captures by reference
    // because y has to carry over from call to call.
    const auto line = [&](double fontSize) {
        auto label = addLine(content, {left, y, textWidth, kCartLineHeight}, fontSize);
        y += kCartLineHeight;
        return label;
    };
    nameLabel_ = line(14);
    authorLabel_ = line(12);
    validityLabel_ = line(12);
    buyersLabel_ = line(12);
    priceLabel_ = line(12);
}

void CartTableViewCell::setContent_withIndexPath(const CartModel& item, const ui::IndexPath& indexPath) {
    MybagCellBase::setContent_withIndexPath(indexPath);
    // Set on every fill, since a recycled row still carries the previous item's mark.
    btnButton()->setSelected(item.bChoose);
    btnButton()->setAccessibilityLabel("选择" + item.strName);
    nameLabel_->setText(item.strName);
    authorLabel_->setText("主讲人:" + item.strAuthor);
    validityLabel_->setText("有效期:" + item.strValidity);
    buyersLabel_->setText("购买人数:" + std::to_string(item.nBuyers) + "人");
    priceLabel_->setAttributedText(priceText(item));
    MyBagCellLayout::showPicture(*picture_, item.strPicPath);
}

ui::AttributedString CartTableViewCell::priceText(const CartModel& item) {
    ui::AttributedString text("价格:");
    // With nPrice 5000 and nDue 4000 both amounts appear, the first struck through; with 4000 for
    // both, the due price stands alone.
    if (item.nPrice != item.nDue) {
        ui::TextAttributes struck;
        struck.foregroundColor = ui::Color::lightGray();
        struck.strikethrough = true;
        text.append("¥" + Money::yuanText(item.nPrice), struck);
    }
    // A separate set of attributes, so that the strikethrough of the list price does not carry
    // over to the due price.
    ui::TextAttributes due;
    due.foregroundColor = ui::Color::red();
    due.font = ui::Font::italicSystem(16);
    text.append(" ¥" + Money::yuanText(item.nDue), due);
    return text;
}

}  // namespace lumesca
