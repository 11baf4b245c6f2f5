/*
 * Holds the title from construction until init writes it into the label with its styling; whoever
 * creates it sets the position.
 */
#include "doclibrary/CategoryLabel.h"

namespace lumesca {

CategoryLabel::CategoryLabel(std::string title) : ui::Label(ui::Rect{0, 0, kWidth, kHeight}), title_(std::move(title)) {}

void CategoryLabel::init() {
    ui::Label::init();
    setText(title_);
    setTextColor(ui::Color::white());
    setTextAlignment(ui::TextAlignment::Center);
    setFont(ui::Font::system(13));
    setBackgroundColor(ui::Color::hex("#2261AA"));
}

}  // namespace lumesca
