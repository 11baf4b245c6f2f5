#pragma once

#include <memory>
#include <string>

namespace ui {
class Button;
class View;
}  // namespace ui

namespace lumesca {

class BaseViewController;

// The look both class-network start-up pages share: no navigation bar, the plan's blue behind a rounded
// content area with a margin round it, and small white buttons in a strip at the bottom.
namespace LatticePageFrame {

inline constexpr double kMargin = 15;
inline constexpr double kButtonStripHeight = 60;
inline constexpr double kButtonWidth = 90;
inline constexpr double kButtonHeight = 34;

// Hides the page's bar and colours its view.
void dressPage(BaseViewController& page, ui::View& navigationBar);
// The content's place on the screen.
void placeContent(ui::View& content);
// A button centred at `centreX` in the bottom strip, added to the page's view.
std::shared_ptr<ui::Button> addStripButton(BaseViewController& page, const std::string& title, double centreX);

}  // namespace LatticePageFrame

}  // namespace lumesca
