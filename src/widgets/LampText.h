#pragma once

#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"

namespace lumesca {

// A label wider than `motionWidth` that runs across the screen from right to left, endlessly.
class LampText : public ui::Label {
  public:
    static constexpr const char* kAnimationName = "testAnimation";
    static constexpr double kTrackWidth = 320;
    static constexpr double kSecondsPerTrack = 8;

    using ui::Label::Label;
    void layoutSubviews() override;

    float motionWidth = 200;
    // The running motion, once the label has been laid out wide enough to need one.
    const std::optional<ui::LayerAnimation>& motion() const { return motion_; }

  private:
    std::optional<ui::LayerAnimation> motion_;
};

}  // namespace lumesca
