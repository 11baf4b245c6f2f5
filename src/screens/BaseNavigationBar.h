#pragma once

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

// The app's own navigation bar, as every base screen draws it over its view: the green bar, the back
// button at its left, the right button and the bold white title between them. The caller wires the buttons.
struct BaseNavigationBar {
    static constexpr double kHeight = 64;

    std::shared_ptr<ui::ImageView> background;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Button> rightButton;
    std::shared_ptr<ui::Label> titleLabel;

    // Adds the bar to the top of `root`, whose background turns white, showing `title`.
    static BaseNavigationBar buildOn(ui::View& root, const std::string& title);
};

}  // namespace lumesca
