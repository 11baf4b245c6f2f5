/*
 * Styles and lays out a button whose picture takes its side from the title's height, which is why
 * setImageOfName_Title sizes the title to its text.
 */
#include "frame/SliderButton.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lumesca {

SliderButton::SliderButton(ui::Rect frame) : ui::Button(frame) {}

void SliderButton::init() {
    ui::Button::init();
    setBackgroundColor(ui::Color::clear());
    setTitleColor(ui::Color::white());
    titleLabel()->setFont(ui::Font::system(14));
    setTitle(" ");
}

void SliderButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    const double side = titleLabel()->frame().size.height;
    imageView()->setFrame({0, 0, side, side});
    // With a title 17 high in a button 100 wide, the picture is 17 square and the title starts at
    // 22 with a width of 78.
    titleLabel()->setFrame({side + kTitleGap, 0, bounds().size.width - side - kTitleGap, side});
}

void SliderButton::setImageOfName_Title(const std::string& imageName, const std::string& title) {
    setTitle(title);
    titleLabel()->sizeToFit();
    setImage(ui::Image::named(imageName));
}

}  // namespace lumesca
