/*
 * Builds a new header view on each call, as wide as the main screen is at that moment, with the
 * letter in a label inside it.
 */
#include "contacts/ContactLetterHeader.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

std::shared_ptr<ui::View> makeContactLetterHeader(const std::string& letter) {
    constexpr double kHeight = 20;
    auto header = ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().width(), kHeight});
    header->setBackgroundColor(ui::Color::white());
    header->setBorderWidth(0.5);
    header->setBorderColor(ui::Color::rgb(238, 238, 238));
    // Shares kHeight with the strip so the two stay equally high.
    auto label = ui::make<ui::Label>(ui::Rect{10, 0, 200, kHeight});
    label->setTextColor(ui::Color::rgb(153, 153, 153));
    label->setFont(ui::Font::system(14));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(letter);
    header->addSubview(label);
    return header;
}

}  // namespace lumesca
