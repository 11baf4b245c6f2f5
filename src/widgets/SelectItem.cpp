/*
 * Builds a selectable row from a title and an optional picture name, then places title and mark on
 * each layout. Whether the picture view exists decides where the title starts.
 */
#include "widgets/SelectItem.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {
// Only stores the values; the child views and the title are set up in init.
SelectItem::SelectItem(ui::Rect frame, std::optional<std::string> imageName, std::string title)
    : ui::Button(frame), imageName_(std::move(imageName)), rowTitle_(std::move(title)) {}

void SelectItem::init() {
    ui::Button::init();
    if (imageName_) {
        leftImageView_ = ui::make<ui::ImageView>(kPictureFrame);
        leftImageView_->setImage(ui::Image::named(*imageName_));
        addSubview(leftImageView_);
    }
    setTitle(rowTitle_);
    setTitleColor(ui::Color::hex("#656363"));
    titleLabel()->setFont(ui::Font::system(15));
    titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    // The check mark shows the row's state; a highlighted row keeps the normal mark, it does not darken.
    setImage(ui::Image::named("C_Select_off"), ui::ControlState::Normal);
    setImage(ui::Image::named("C_Select_on"), ui::ControlState::Selected);
    // One point high at y = 39, the last point inside the 40-point row.
    sepLine_ = ui::make<ui::View>(ui::Rect{0, kHeight - 1, kWidth, 1});
    sepLine_->setBackgroundColor(ui::Color::hex("#D2D2D2"));
    addSubview(sepLine_);
}

void SelectItem::layoutSubviews() {
    ui::Button::layoutSubviews();
    // The 16-point picture and a gap of 5 put the title at 21; without a picture it starts at the
    // left edge.
    const double titleX = leftImageView_ ? kTitleXAfterPicture : 0;
    titleLabel()->setFrame({titleX, 13, 150, 20});
    imageView()->setFrame(kCheckMarkFrame);
}

}  // namespace lumesca
