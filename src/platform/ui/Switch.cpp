/*
 * Draws the on/off switch and the slider and turns touches on them into value changes. Both
 * setters store silently; the tracking methods are what send ValueChanged, so code can set a value
 * without hearing itself back. The slider passes each value through setValue, which keeps it
 * inside the limits, and remembers across one drag whether anything changed.
 */
#include "platform/ui/Switch.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace ui {
namespace {

constexpr double kSwitchKnobInset = 2;
constexpr double kSliderTrackHeight = 2;
constexpr double kSliderThumbDiameter = 28;
constexpr Color kSwitchOffRim{229 / 255.0, 229 / 255.0, 229 / 255.0};

// A white disc with a grey rim, where the phone draws a shadow.
void drawSwitchKnob(Canvas& canvas, const Rect& disc) {
    canvas.fillRoundedRect(disc, disc.width() / 2, Color::white());
    canvas.strokeRoundedRect(disc, disc.width() / 2, 0.5, Color::rgb(200, 200, 200));
}

}  // namespace

void Switch::setOn(bool on, bool) {
    on_ = on;
}

void Switch::drawContent(Canvas& canvas) const {
    const Rect track = bounds();
    const double radius = track.height() / 2;
    if (on_) {
        canvas.fillRoundedRect(track, radius, onTint_);
    } else {
        canvas.fillRoundedRect(track, radius, Color::white());
        canvas.strokeRoundedRect(track, radius, 1.5, kSwitchOffRim);
    }
    const double side = track.height() - 2 * kSwitchKnobInset;
    // In a 51 by 31 track the knob is 31 - 4 = 27 wide, so its left edge is at 2 when off and at
    // 51 - 2 - 27 = 22 when on.
    const double x = on_ ? track.maxX() - kSwitchKnobInset - side : track.minX() + kSwitchKnobInset;
    drawSwitchKnob(canvas, {x, track.minY() + kSwitchKnobInset, side, side});
}

void Switch::endTracking(Point, bool inside) {
    // A finger lifted outside the switch leaves it as it was and reports nothing.
    if (inside) {
        setOn(!on_, true);
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
}

void Slider::setValue(double value, bool) {
    // std::clamp needs its low bound not above its high one, so a maximum below the minimum counts
    // as the minimum: limits 5 and 3 give 5.
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
}

void Slider::setMinimumValue(double value) {
    minimum_ = value;
    // Moving a limit pulls the value along. With the default limits, a minimum of 10 makes the
    // value 10 at once, even before the maximum is raised.
    setValue(value_);
}

void Slider::setMaximumValue(double value) {
    maximum_ = value;
    setValue(value_);
}

void Slider::drawContent(Canvas& canvas) const {
    const Rect area = bounds();
    const Size thumb = thumbImage_ && thumbImage_->size().width > 0
                           ? thumbImage_->size()
                           : Size{kSliderThumbDiameter, kSliderThumbDiameter};
    const double span = maximum_ - minimum_;
    const double fraction = span > 0 ? (value_ - minimum_) / span : 0.0;
    // The thumb's centre stays half a thumb away from both ends: at half value in a 200 wide
    // slider with a 28 wide thumb it is 14 + 0.5 * 172 = 100.
    const double thumbX =
        area.minX() + thumb.width / 2 + fraction * std::max(0.0, area.width() - thumb.width);
    const double middle = area.midY();
    const double end = kSliderTrackHeight / 2;
    canvas.strokeLine({thumbX, middle}, {area.maxX() - end, middle}, kSliderTrackHeight,
                      maximumTrackTint_.value_or(Color::rgb(183, 183, 183)));
    canvas.strokeLine({area.minX() + end, middle}, {thumbX, middle}, kSliderTrackHeight,
                      minimumTrackTint_.value_or(Color::rgb(0, 122, 255)));
    // Drawn after both track parts so that the thumb covers the place where they meet.
    const Rect placed{thumbX - thumb.width / 2, middle - thumb.height / 2, thumb.width, thumb.height};
    if (thumbImage_ && thumbImage_->size().width > 0) {
        canvas.drawImage(placed, *thumbImage_);
    } else {
        drawSwitchKnob(canvas, placed);
    }
}

void Slider::track(Point location) {
    const double width = bounds().width();
    const double fraction = width > 0 ? std::clamp(location.x / width, 0.0, 1.0) : 0.0;
    const double before = value_;
    setValue(minimum_ + fraction * (maximum_ - minimum_));
    // A move that leaves the value the same, such as dragging on past an end, is not reported.
    if (value_ != before) {
        changedWhileTracking_ = true;
        if (continuous_) {
            sendActionsForControlEvents(ControlEvent::ValueChanged);
        }
    }
}

void Slider::endTracking(Point location, bool) {
    // The release point counts as a last move. A slider that is not continuous then reports once
    // for the whole drag, if any move changed the value, and the flag is cleared for the next
    // drag.
    track(location);
    if (!continuous_ && changedWhileTracking_) {
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    changedWhileTracking_ = false;
}

}  // namespace ui
