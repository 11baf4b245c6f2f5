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
    // The middle of the line the title and the back button sit on, below the status bar.
    static constexpr double kTitleLineMiddle = 42;

    std::shared_ptr<ui::ImageView> background;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Button> rightButton;
    std::shared_ptr<ui::Label> titleLabel;

    // Adds the bar to the top of `root`, whose background turns white, showing `title`.
    static BaseNavigationBar buildOn(ui::View& root, const std::string& title);
    // Moves a control of the bar up or down so that its middle lies on the title line.
    static void centreOnTitleLine(ui::View& control);
    // Whether the right button still shows nothing but the picture the bar gave it.
    static bool wearsOnlyItsBarPicture(const ui::Button& rightButton);
};

}  // namespace lumesca
