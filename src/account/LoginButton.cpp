/*
 * Applies the common look in init, after the base button's own init, so base setup can't overwrite
 * the title colour, font or background image.
 */
#include "account/LoginButton.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace lumesca {

std::shared_ptr<LoginButton> LoginButton::initWithFrame(ui::Rect frame) {
    return ui::make<LoginButton>(frame);
}

void LoginButton::init() {
    ui::Button::init();
    initialization();
}

void LoginButton::initialization() {
    setTitleColor(ui::Color::white());
    titleLabel()->setFont(ui::Font::system(20));
    setBackgroundImage(ui::Image::named("loginGreenBtn"));
}

}  // namespace lumesca
