/*
 * Sets up a radio-style button for one year. The constructor only stores the title and the
 * optional id; init applies the title, both images and the text style.
 */
#include "courseshop/YearButton.h"

#include "foundation/ColorExpanded.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

YearButton::YearButton(ui::Rect frame, std::string title, std::optional<std::string> yearId)
    : Button(frame), title_(std::move(title)), yearId_(std::move(yearId)) {}

std::shared_ptr<YearButton> YearButton::initWithFrame_title_yearId(ui::Rect frame, const std::string& title,
                                                                   const std::optional<std::string>& yearId) {
    return ui::make<YearButton>(frame, title, yearId);
}

void YearButton::init() {
    Button::init();
    setTitle(title_);
    setImage(ui::Image::named(kImage));
    setImage(ui::Image::named(kSelectedImage), ui::ControlState::Selected);
    // Dark gray stands in if the hex string yields no color.
    setTitleColor(ColorExpanded::colorWithHexString(kTitleColor).value_or(ui::Color::darkGray()));
    const double height = ui::Screen::main().height();
    // Screens 480 or 568 high get the 9-point title; any other height, such as 667, gets 12.
    titleLabel()->setFont(ui::Font::system(height == 480 || height == 568 ? 9 : 12));
    setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
}

}  // namespace lumesca
