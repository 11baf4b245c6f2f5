/*
 * Creates the bar's views, adds them to the root view and returns them in one struct, with no
 * action on the buttons. The two helpers work on a finished bar: one centres a control on the
 * title line, the other tells whether the right button is still as buildOn made it.
 */
#include "screens/BaseNavigationBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

// buildOn sets this picture and wearsOnlyItsBarPicture looks for it by name, so both must use the
// same constant.
constexpr const char* kBaseNavigationBarRightPicture = "setting";

}  // namespace

BaseNavigationBar BaseNavigationBar::buildOn(ui::View& root, const std::string& title) {
    const double screenWidth = ui::Screen::main().width();
    BaseNavigationBar bar;

    bar.background = ui::make<ui::ImageView>(ui::Rect{0, 0, screenWidth, kHeight});
    bar.background->setBackgroundColor(ui::Color::rgb(53, 195, 169));
    // The buttons are subviews of this image view, so touches reach them only while it accepts
    // interaction.
    bar.background->setUserInteractionEnabled(true);
    root.setBackgroundColor(ui::Color::white());
    root.addSubview(bar.background);

    bar.backButton = ui::make<ui::Button>(ui::Rect{0, 20, 51, 41});
    // The insets leave the picture 21 by 21 points inside a touch area of 51 by 41.
    bar.backButton->setImageEdgeInsets({10, 20, 10, 10});
    bar.backButton->setBackgroundColor(ui::Color::clear());
    bar.backButton->setImage(ui::Image::named("news_back@2x.png"), ui::ControlState::Normal);
    bar.backButton->setAccessibilityLabel("返回");
    bar.backButton->setImage(ui::Image::named("news_back@2x.png"), ui::ControlState::Highlighted);
    bar.background->addSubview(bar.backButton);

    bar.rightButton = ui::make<ui::Button>(ui::Rect{screenWidth - 40, 7, 30, 30});
    bar.rightButton->setBackgroundImage(ui::Image::named(kBaseNavigationBarRightPicture));
    bar.rightButton->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    bar.rightButton->setTitleColor(ui::Color::white().withAlpha(0.5), ui::ControlState::Highlighted);
    bar.rightButton->setBackgroundColor(ui::Color::clear());
    bar.background->addSubview(bar.rightButton);

    // Leaves 10 points free on either side: on a screen 375 wide the title runs from 61 to 325,
    // between the back button's end at 51 and the right button's start at 335. Its middle is 25 +
    // 17 = 42, the title line.
    const double titleX = bar.backButton->frame().maxX() + 10;
    bar.titleLabel = ui::make<ui::Label>(
        ui::Rect{titleX, 25, bar.rightButton->frame().minX() - 20 - bar.backButton->frame().maxX(), 34});
    bar.titleLabel->setFont(ui::Font::boldSystem(19));
    bar.titleLabel->setTextColor(ui::Color::white());
    bar.titleLabel->setTextAlignment(ui::TextAlignment::Center);
    bar.titleLabel->setText(title);
    bar.background->addSubview(bar.titleLabel);
    return bar;
}

// Only y changes; a control 30 high gets y 42 - 15 = 27.
void BaseNavigationBar::centreOnTitleLine(ui::View& control) {
    const ui::Rect frame = control.frame();
    control.setFrame({frame.x(), kTitleLineMiddle - frame.height() / 2, frame.width(), frame.height()});
}

// A missing title counts as empty. A title, an attributed title, an image or another background
// picture each makes this false.
bool BaseNavigationBar::wearsOnlyItsBarPicture(const ui::Button& rightButton) {
    const auto picture = rightButton.backgroundImage(ui::ControlState::Normal);
    return picture && picture->name() == kBaseNavigationBarRightPicture &&
           rightButton.title(ui::ControlState::Normal).value_or(std::string()).empty() &&
           !rightButton.attributedTitle(ui::ControlState::Normal) && !rightButton.image(ui::ControlState::Normal);
}

}  // namespace lumesca
