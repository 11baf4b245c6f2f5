#pragma once

#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/ViewAnimation.h"

namespace ui {

// A property animation of a view's layer, as a value: the property (by key path such as "position",
// "opacity" or "transform.scale"), the values it passes through, when it begins and how long it runs, how
// often it repeats, and whether its last value stays on the layer once it ends.
struct LayerAnimation {
    enum class Kind {
        Basic,     // from one value to another
        Keyframe,  // along a path of points
    };

    Kind kind = Kind::Basic;
    std::string keyPath;
    double fromValue = 0;     // Basic
    double toValue = 0;       // Basic
    std::vector<Point> path;  // Keyframe
    double duration = 0;
    double beginTime = 0;  // in the layer's time; 0 starts at once
    double repeatCount = 0;
    bool autoreverses = false;
    AnimationCurve timing = AnimationCurve::Linear;
    bool removedOnCompletion = true;
    bool fillsForwards = false;  // keeps showing the last value after the end

    bool operator==(const LayerAnimation&) const = default;
};

}  // namespace ui
