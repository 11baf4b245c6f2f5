/*
 * Adds the white, centred hint line shared by both voice overlays; the overlay needs its final
 * frame beforehand, as the position is computed once.
 */
#include "media/VoiceTipLabel.h"

#include "platform/ui/Label.h"

namespace lumesca {

std::shared_ptr<ui::Label> addVoiceTipLabel(ui::View& overlay, const std::string& text) {
    const ui::Rect bounds = overlay.frame();
    // In an overlay 100 high the label spans 70 to 90, leaving 10 below.
    auto label = ui::make<ui::Label>(ui::Rect{0, bounds.height() - 30, bounds.width(), 20});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::system(14));
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    overlay.addSubview(label);
    return label;
}

}  // namespace lumesca
