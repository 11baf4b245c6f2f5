/*
 * Builds the icon, dot and title of a shortcut once, then places and fills them each time the cell
 * is given a shortcut. The title font is chosen from the screen's pixel size when the cell is
 * made. Since init leaves the parts without a layout, a cell shows nothing useful until the fill
 * method has run with the cell at its final size.
 */
#include "frame/ParentCollectionCell.h"

#include <array>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

// The phones whose screens take the larger title font, in pixels.
constexpr std::array<ui::Size, 4> kParentCellLargeFontScreens{
    {{640, 1136}, {750, 1334}, {1125, 2001}, {1242, 2208}}};

}  // namespace

void ParentCollectionCell::init() {
    CollectionViewCell::init();
    appIcon_ = ui::make<ui::ImageView>();
    contentView()->addSubview(appIcon_);
    viewRedDot_ = ui::make<ui::View>();
    viewRedDot_->setBackgroundColor(ui::Color::red());
    // Half the side, 6 / 2 = 3, turns the square view into a circle.
    viewRedDot_->setCornerRadius(kRedDotSide / 2);
    viewRedDot_->setHidden(true);
    contentView()->addSubview(viewRedDot_);
    appNameLabel_ = ui::make<ui::Label>();
    appNameLabel_->setTextColor(ui::Color::darkGray());
    appNameLabel_->setTextAlignment(ui::TextAlignment::Center);
    appNameLabel_->setFont(ui::Font::system(titleFontSize()));
    contentView()->addSubview(appNameLabel_);
}

double ParentCollectionCell::titleFontSize() {
    const auto& screen = ui::Screen::main();
    // Rounding removes fractions left by the multiplication, which the exact comparison below
    // would otherwise take for a different screen. 414 x 736 points at scale 3 gives 1242 x 2208
    // and the larger font.
    const ui::Size pixels{std::round(screen.width() * screen.scale()),
                          std::round(screen.height() * screen.scale())};
    for (const auto& large : kParentCellLargeFontScreens) {
        if (large.width == pixels.width && large.height == pixels.height) {
            return 12;
        }
    }
    return 11;
}

void ParentCollectionCell::CreateMainCollectionCell_Name_HasNewMsg(const std::string& imageName,
                                                                   const std::string& title, bool hasNewMsg) {
    // Everything is measured from the current bounds, so resize the cell before this call. A 60 x
    // 80 cell gets a 60 x 60 icon, the dot at x 54, and a title from y 61 that is 19 high.
    const ui::Size size = bounds().size;
    appIcon_->setFrame({0, 0, size.width, size.width});
    appIcon_->setImage(ui::Image::named(imageName));
    viewRedDot_->setFrame({size.width - kRedDotSide, 0, kRedDotSide, kRedDotSide});
    // Set both ways on every fill, so a reused cell does not keep the dot of its former shortcut.
    viewRedDot_->setHidden(!hasNewMsg);
    const double titleTop = size.width + kTitleGap;
    appNameLabel_->setFrame({0, titleTop, size.width, size.height - titleTop});
    appNameLabel_->setText(title);
}

}  // namespace lumesca
