/*
 * Gives the class-network pages their common look through free functions that keep no state. The
 * page passes itself or its views in, and positions are worked out from the main screen's size at
 * the moment of the call.
 */
#include "profile/LatticePageFrame.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/BaseViewController.h"

namespace lumesca::LatticePageFrame {
namespace {

ui::Color latticePageBlue() {
    return ui::Color::rgb(48, 93, 158);
}

}  // namespace

void dressPage(BaseViewController& page, ui::View& navigationBar) {
    page.view()->setBackgroundColor(latticePageBlue());
    navigationBar.setHidden(true);
}

void placeContent(ui::View& content) {
    const auto& screen = ui::Screen::main();
    // The content ends exactly where the button strip begins. On a 320 x 568 screen the frame is x
    // 15, y 35, width 290, height 473, so its bottom is at 508, which is 568 less the strip's 60.
    content.setFrame({kMargin, kMargin + 20, screen.width() - 2 * kMargin,
                      screen.height() - kButtonStripHeight - kMargin - 20});
    content.setCornerRadius(8);
    content.setClipsToBounds(true);
}

std::shared_ptr<ui::Button> addStripButton(BaseViewController& page, const std::string& title, double centreX) {
    const double stripTop = ui::Screen::main().height() - kButtonStripHeight;
    // Centres the button in the strip both ways: with the strip's top at 508 the 34-point button
    // starts at 521, leaving 13 points above and below.
    auto button = ui::make<ui::Button>(ui::Rect{centreX - kButtonWidth / 2,
                                                stripTop + (kButtonStripHeight - kButtonHeight) / 2, kButtonWidth,
                                                kButtonHeight});
    button->setTitle(title);
    button->setTitleColor(latticePageBlue());
    button->titleLabel()->setFont(ui::Font::system(15));
    button->setBackgroundColor(ui::Color::white());
    button->setCornerRadius(5);
    page.view()->addSubview(button);
    return button;
}

}  // namespace lumesca::LatticePageFrame
