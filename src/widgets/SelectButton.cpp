/*
 * Gives a button the look of an option row in init and puts its title and mark at fixed places on
 * each layout.
 */
#include "widgets/SelectButton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {

void SelectButton::init() {
    Button::init();
    titleLabel()->setFont(ui::Font::system(14));
    setTitleColor(ui::Color::hex("#999A9B"));
    setImage(ui::Image::named("C_Select_off"));
    setImage(ui::Image::named("C_Select_on"), ui::ControlState::Selected);
    // The combined state has its own image so that a selected row keeps its tick while pressed.
    setImage(ui::Image::named("C_Select_on"), ui::ControlState::Selected | ui::ControlState::Highlighted);
    bottomLine_ = ui::make<ui::View>(ui::Rect{0, kHeight - 1, kWidth, 1});
    bottomLine_->setBackgroundColor(ui::Color::hex("#E9EAEB"));
    addSubview(bottomLine_);
}

void SelectButton::layoutSubviews() {
    Button::layoutSubviews();
    // Follows the base layout so that these frames have the last word.
    titleLabel()->setFrame({15, 10, 150, 20});
    imageView()->setFrame({210, 12.5, 15, 15});
}

}  // namespace lumesca
