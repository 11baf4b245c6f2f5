#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace ui {

class Control;

// A finger kept down on a control (a hold-to-talk button, a slider's thumb) until it is lifted, or until
// the system takes the touch away, as a phone does when a call comes in or the system shows something over
// the app: the control then hears a cancel instead of a touch up. Main thread only.
class HeldTouch {
  public:
    // The finger is already down on `control`, at `location` in its coordinates.
    HeldTouch(std::shared_ptr<Control> control, Point location);

    const std::shared_ptr<Control>& control() const { return control_; }

    // Moves the finger to `location`, in the control's coordinates.
    void moveTo(Point location);
    // Moves the finger straight down, well off the control.
    void moveOff();
    // Lifts the finger where it is.
    void lift();
    // The system takes the touch.
    void cancel();

  private:
    std::shared_ptr<Control> control_;
    Point location_;
};

}  // namespace ui
