/*
 * Widens a bar button to its title with the right edge fixed, then has BaseNavigationBar centre
 * it.
 */
#include "screens/BarButtonTitleFit.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "screens/BaseNavigationBar.h"

namespace lumesca {

void fitBarButtonToTitle(ui::Button& button) {
    const ui::Rect frame = button.frame();
    const double width = std::max(frame.width(), button.sizeThatFits({}).width);
    // A 30-wide button at x 335 with a 50-wide title moves to x 315; its right edge stays at 365.
    button.setFrame({frame.maxX() - width, frame.y(), width, frame.height()});
    BaseNavigationBar::centreOnTitleLine(button);
}

}  // namespace lumesca
