/*
 * Holds the chosen moment and keeps it within the bounds. Dates and bounds set by code are clamped
 * without an event, while pick also snaps to the minute interval and sends ValueChanged if the
 * date changes.
 */
#include "platform/ui/DatePicker.h"

#include <cmath>

namespace ui {

DatePicker::DatePicker(Rect frame) : Control(frame), date_(os::now()) {}

os::Seconds DatePicker::clamp(os::Seconds date) const {
    if (minimum_ && date < *minimum_) {
        date = *minimum_;
    }
    // Applied last, so the maximum wins if the bounds cross.
    if (maximum_ && date > *maximum_) {
        date = *maximum_;
    }
    return date;
}

void DatePicker::setDate(os::Seconds date, bool) {
    date_ = clamp(date);
}

void DatePicker::setMinimumDate(std::optional<os::Seconds> date) {
    minimum_ = date;
    date_ = clamp(date_);
}

void DatePicker::setMaximumDate(std::optional<os::Seconds> date) {
    maximum_ = date;
    date_ = clamp(date_);
}

void DatePicker::pick(os::Seconds date) {
    if (!isEnabled()) {
        return;
    }
    // The minute wheel only offers multiples of the interval.
    const double step = 60.0 * minuteInterval_;
    // With an interval of 15 the step is 900 seconds, so 1000 becomes 900. Clamping comes
    // afterwards, so a bound may yield a moment off the interval.
    const os::Seconds snapped = minuteInterval_ > 1 ? std::round(date / step) * step : date;
    const os::Seconds chosen = clamp(snapped);
    if (chosen != date_) {
        date_ = chosen;
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
}

}  // namespace ui
