/*
 * Builds a fixed row from the model handed to the constructor: init reads it once, so a changed
 * model needs a new cell.
 */
#include "city/OldActivityCell.h"

#include "city/CityViews.h"
#include "platform/ui/Color.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

OldActivityCell::OldActivityCell(LocalOldActModel model) : model_(std::move(model)) {}

void OldActivityCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Screen::main().width();
    // The picture keeps a 3.2 to 1 shape: a 320-point screen gives 300 by 93.75, and the title
    // starts at 106.75.
    const double pictureHeight = (width - 20) / 3.2;
    contentView()->addSubview(CityViews::picture({10, 8, width - 20, pictureHeight}, model_.oldActImgUrl));
    contentView()->addSubview(
        CityViews::label({5, 8 + pictureHeight + 5, width - 10, 30}, model_.oldActTitle, 14, ui::Color::hex("02152C")));
    contentView()->addSubview(CityViews::hairline(159, width));
}

}  // namespace lumesca
