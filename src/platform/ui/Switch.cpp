#include "platform/ui/Switch.h"

#include <algorithm>

namespace ui {

void Switch::setOn(bool on, bool) {
    on_ = on;
    setBackgroundColor(on ? std::optional<Color>(onTint_) : std::optional<Color>(Color::white(0.9)));
}

void Switch::endTracking(Point, bool inside) {
    if (inside) {
        setOn(!on_, true);
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
}

void Slider::setValue(double value, bool) {
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
}

void Slider::setMinimumValue(double value) {
    minimum_ = value;
    setValue(value_);
}

void Slider::setMaximumValue(double value) {
    maximum_ = value;
    setValue(value_);
}

void Slider::track(Point location) {
    const double width = bounds().width();
    const double fraction = width > 0 ? std::clamp(location.x / width, 0.0, 1.0) : 0.0;
    const double before = value_;
    setValue(minimum_ + fraction * (maximum_ - minimum_));
    if (value_ != before) {
        changedWhileTracking_ = true;
        if (continuous_) {
            sendActionsForControlEvents(ControlEvent::ValueChanged);
        }
    }
}

void Slider::endTracking(Point location, bool) {
    track(location);
    if (!continuous_ && changedWhileTracking_) {
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    changedWhileTracking_ = false;
}

}  // namespace ui
