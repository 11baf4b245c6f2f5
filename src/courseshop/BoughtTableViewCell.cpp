/*
 * Lays out a bought resource's row in init() and fills it in setContent_withIndexPath(). The
 * picture stands on the left, three text lines are stacked to its right, and the badge sits under
 * them, measured from the row's bottom edge. The base class supplies the button used as the badge
 * and is told the index path first.
 */
#include "courseshop/BoughtTableViewCell.h"

#include "courseshop/MyBagCellLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kBoughtPictureWidth = 120;
constexpr double kBoughtLineHeight = 20;
constexpr double kBoughtBadgeWidth = 60;
constexpr double kBoughtBadgeHeight = 30;

}  // namespace

void BoughtTableViewCell::init() {
    MybagCellBase::init();
    using namespace MyBagCellLayout;
    const double width = ui::Screen::main().width();
    setFrame({0, 0, width, kHeight});
    auto& content = *contentView();
    picture_ = addPicture(content, {kMargin, kMargin, kBoughtPictureWidth, kHeight - 2 * kMargin});
    // One margin before the picture and one after it; textWidth then leaves a third at the right
    // edge.
    const double left = 2 * kMargin + kBoughtPictureWidth;
    const double textWidth = width - left - kMargin;
    nameLabel_ = addLine(content, {left, kMargin, textWidth, kBoughtLineHeight}, 14);
    authorLabel_ = addLine(content, {left, kMargin + kBoughtLineHeight, textWidth, kBoughtLineHeight}, 12);
    validityLabel_ =
        addLine(content, {left, kMargin + 2 * kBoughtLineHeight, textWidth, kBoughtLineHeight}, 12);
    // The badge's top is at 110 - kMargin - 30 and the third line ends at kMargin + 60, so they
    // stay apart while kMargin is at most 10.
    styleBadge(*btnButton(),
               {left, kHeight - kMargin - kBoughtBadgeHeight, kBoughtBadgeWidth, kBoughtBadgeHeight}, "播放");
}

void BoughtTableViewCell::setContent_withIndexPath(const BoughtModel& item, const ui::IndexPath& indexPath) {
    MybagCellBase::setContent_withIndexPath(indexPath);
    nameLabel_->setText(item.strName);
    authorLabel_->setText("主讲人:" + item.strAuthor);
    validityLabel_->setText("有效期:" + item.strValidity);
    MyBagCellLayout::showPicture(*picture_, item.strPicPath);
}

}  // namespace lumesca
