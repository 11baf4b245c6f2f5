/*
 * Makes a label from a frame, text, font and colour; the caller adds it to a view, and other label
 * settings keep their defaults.
 */
#include "appcentre/AppCentreLabel.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace lumesca {

std::shared_ptr<ui::Label> makeAppCentreLabel(ui::Rect frame, const std::string& text, const ui::Font& font,
                                              ui::Color color) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

}  // namespace lumesca
