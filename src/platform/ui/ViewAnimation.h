#pragma once

#include <functional>

namespace ui {

using AnimationChanges = std::function<void()>;
// Receives whether the animation ran to its end (always true here: nothing interrupts them).
using AnimationCompletion = std::function<void(bool finished)>;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool allowUserInteraction = false;
    bool beginFromCurrentState = false;
    bool repeat = false;
    bool autoreverse = false;
};

}  // namespace ui
