#include "widgets/LampText.h"

#include <algorithm>
#include <cmath>

namespace lumesca {

void LampText::layoutSubviews() {
    ui::Label::layoutSubviews();
    const double width = frame().width();
    if (motion_ || width <= motionWidth) {
        return;
    }
    // From the right edge of the track to wholly past its left edge, at one track's width per 8 s.
    ui::LayerAnimation motion;
    motion.keyPath = "position.x";
    motion.fromValue = kTrackWidth;
    motion.toValue = -width;
    motion.duration = std::max(width, kTrackWidth) * kSecondsPerTrack / kTrackWidth;
    motion.repeatCount = std::ldexp(1.0, 63);
    motion.autoreverses = false;
    motion.timing = ui::AnimationCurve::Linear;
    motion_ = motion;
    ui::Rect end = frame();
    end.origin.x = -width;
    setFrame(end);
}

}  // namespace lumesca
