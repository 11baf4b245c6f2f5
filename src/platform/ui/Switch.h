#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace ui {

// An on/off switch: a tap flips it and reports ValueChanged; setting it from code reports nothing.
class Switch : public Control {
  public:
    static constexpr Size kSize{51, 31};

    explicit Switch(Rect frame = {}) : Control(Rect{frame.origin, kSize}) {}

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    const Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& color) { onTint_ = color; }

    Size sizeThatFits(Size) const override { return kSize; }

    // A rounded track, filled with the on tint when on and white with a grey rim when off, and a white knob
    // at the end the switch is set to.
    void drawContent(Canvas& canvas) const override;

  protected:
    void endTracking(Point location, bool inside) override;

  private:
    bool on_ = false;
    Color onTint_ = Color::rgb(76, 217, 100);
};

// A value between a minimum and a maximum chosen by dragging the thumb along the track.
class Slider : public Control {
  public:
    using Control::Control;

    double value() const { return value_; }
    void setValue(double value, bool animated = false);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double value);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double value);
    // Reports every change while dragging (true) or only on release.
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    // The look of the thumb and of the track left (filled) and right (empty) of it.
    const ImagePtr& thumbImage() const { return thumbImage_; }
    void setThumbImage(ImagePtr image) { thumbImage_ = std::move(image); }
    const std::optional<Color>& minimumTrackTintColor() const { return minimumTrackTint_; }
    void setMinimumTrackTintColor(std::optional<Color> color) { minimumTrackTint_ = color; }
    const std::optional<Color>& maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMaximumTrackTintColor(std::optional<Color> color) { maximumTrackTint_ = color; }

    // A thin rounded track, filled left of the thumb, and the thumb (its image, or a white disc).
    void drawContent(Canvas& canvas) const override;

  protected:
    void beginTracking(Point location) override { track(location); }
    void continueTracking(Point location) override { track(location); }
    void endTracking(Point location, bool inside) override;

  private:
    void track(Point location);

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    bool continuous_ = true;
    bool changedWhileTracking_ = false;
    ImagePtr thumbImage_;
    std::optional<Color> minimumTrackTint_;
    std::optional<Color> maximumTrackTint_;
};

}  // namespace ui
