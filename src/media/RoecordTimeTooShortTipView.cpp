/*
 * Lays out the too-short overlay once, in init, as a background, an icon and a hint label.
 */
#include "media/RoecordTimeTooShortTipView.h"

#include "media/VoiceTipLabel.h"
#include "platform/ui/Label.h"

namespace lumesca {

void RoecordTimeTooShortTipView::init() {
    ui::ImageView::init();
    setImage(ui::Image::named("record_bg"));
    setAlpha(0.7);
    // Fixed place: centred when the overlay is 160 wide (40 + 80 + 40).
    tipIcon_ = ui::make<ui::ImageView>(ui::Rect{40, 10, 80, 80});
    tipIcon_->setImage(ui::Image::named("voice_to_short"));
    tipIcon_->setBackgroundColor(ui::Color::clear());
    addSubview(tipIcon_);
    tipText_ = addVoiceTipLabel(*this, "时间过短,录音失败");
}

}  // namespace lumesca
