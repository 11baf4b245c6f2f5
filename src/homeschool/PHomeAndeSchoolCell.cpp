/*
 * Builds one fixed-height entry row entirely in its constructor: the icon, the two text lines and
 * the arrow are placed from the screen's width at that moment, then adjusted for the roll-call
 * form. Nothing lays the row out again later, and callers fill in the texts and the icon through
 * the public fields.
 */
#include "homeschool/PHomeAndeSchoolCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace lumesca {
namespace {

constexpr double kEntryRowIconSide = 40;
constexpr double kEntryRowTextX = 65;
constexpr double kEntryRowTitleHeight = 20;
constexpr double kEntryRowAccessoryWidth = 8;
constexpr double kEntryRowAccessoryHeight = 13;

}  // namespace

PHomeAndeSchoolCell::PHomeAndeSchoolCell(bool isRollCall) {
    const double width = ui::Screen::main().width();
    cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "PHomeAndeSchoolCell");
    cell->setFrame({0, 0, width, kRowHeight});
    const auto& content = cell->contentView();
    content->setFrame({0, 0, width, kRowHeight});

    icon = ui::make<ui::ImageView>(ui::Rect{15, (kRowHeight - kEntryRowIconSide) / 2, kEntryRowIconSide, kEntryRowIconSide});
    content->addSubview(icon);
    // The text stops 40 short of the right edge to leave room for the arrow: on a 320-wide screen
    // it is 215 wide, from 65 to 280.
    const double textWidth = width - kEntryRowTextX - 40;
    titleLabel = ui::make<ui::Label>(ui::Rect{kEntryRowTextX, 10, textWidth, kEntryRowTitleHeight});
    titleLabel->setFont(ui::Font::system(16));
    content->addSubview(titleLabel);
    detailLabel = ui::make<ui::Label>(ui::Rect{kEntryRowTextX, 32, textWidth, 18});
    detailLabel->setFont(ui::Font::system(13));
    detailLabel->setTextColor(ui::Color::lightGray());
    content->addSubview(detailLabel);
    accessoryIcon = ui::make<ui::ImageView>(ui::Rect{0, (kRowHeight - kEntryRowAccessoryHeight) / 2,
                                                     kEntryRowAccessoryWidth, kEntryRowAccessoryHeight});
    accessoryIcon->setImage(ui::Image::named("arrow_right"));
    content->addSubview(accessoryIcon);

    if (isRollCall) {
        detailLabel->setHidden(true);
        // With the detail line hidden, the title moves from 10 down to (60 - 20) / 2 = 20, the
        // middle of the row.
        titleLabel->setFrame({titleLabel->frame().x(), (kRowHeight - kEntryRowTitleHeight) / 2,
                              titleLabel->frame().width(), kEntryRowTitleHeight});
    }
    const ui::Rect arrow = accessoryIcon->frame();
    // The arrow was made at x 0 and gets its real place here: 320 - 11.5 - 8 = 300.5 on a 320-wide
    // screen.
    accessoryIcon->setFrame({width - kAccessoryInset - arrow.width(), arrow.y(), arrow.width(), arrow.height()});
}

std::shared_ptr<PHomeAndeSchoolCell> PHomeAndeSchoolCell::initWithIsRollCall(bool isRollCall) {
    return std::make_shared<PHomeAndeSchoolCell>(isRollCall);
}

}  // namespace lumesca
