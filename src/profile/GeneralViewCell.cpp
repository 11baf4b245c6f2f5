/*
 * Lays out a settings row with a title and a switch, leaving the switch's tag, state and target to
 * the code that creates the cell.
 */
#include "profile/GeneralViewCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"

namespace lumesca {

GeneralViewCell::GeneralViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void GeneralViewCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    cellNameLabel_ = ui::make<ui::Label>(ui::Rect{15, 0, width - 100, 44});
    cellNameLabel_->setTextColor(ui::Color::black());
    contentView()->addSubview(cellNameLabel_);
    // Centred in a 44-point row, as 6.5 + 31 + 6.5 = 44, and ending 15 points from the right edge
    // to mirror the title's left margin.
    switch_ = ui::make<ui::Switch>(ui::Rect{width - 66, 6.5, 51, 31});
    const auto green = ui::Color::rgb(53, 195, 169);
    switch_->setOnTintColor(green);
    contentView()->addSubview(switch_);
}

}  // namespace lumesca
