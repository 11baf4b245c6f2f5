/*
 * Keeps the title, key and tap action given at construction until init applies them to the button;
 * the key is only stored for the filter page to read back.
 */
#include "doclibrary/CategoryButton.h"

#include "platform/ui/Label.h"

namespace lumesca {

CategoryButton::CategoryButton(std::string title, std::string key, Action action)
    : name_(std::move(title)), key_(std::move(key)), action_(std::move(action)) {}

void CategoryButton::init() {
    ui::Button::init();
    titleLabel()->setNumberOfLines(2);
    setName(name_);
    // The action is moved into the control, so init is a one-time step.
    if (action_) {
        addAction(ui::ControlEvent::TouchUpInside, std::move(action_));
    }
}

void CategoryButton::setName(std::string name) {
    name_ = std::move(name);
    titleLabel()->setFont(ui::Font::system(kFontSize));
    setTitle(name_, ui::ControlState::Normal);
    setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    setTitle(name_, ui::ControlState::Selected);
    setTitleColor(ui::Color::rgb(0, 122, 255), ui::ControlState::Selected);
}

}  // namespace lumesca
