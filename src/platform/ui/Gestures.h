#pragma once

#include "platform/os/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
  public:
    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }

    // `taps` quick taps with `touches` fingers at `location`; recognized when they match what is required.
    bool simulateTap(Point location, int taps = 1, int touches = 1);

  private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
};

// Begins once a finger has stayed down for the minimum duration on the clock; ends when it lifts.
class LongPressGestureRecognizer : public GestureRecognizer {
  public:
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumDuration_; }
    void setMinimumPressDuration(double seconds) { minimumDuration_ = seconds; }

    void simulatePressDown(Point location);
    void simulatePressUp();
    // The system takes the touch: a press that had begun is cancelled, one that had not fails.
    void simulatePressCancelled();

  private:
    // The finger leaves: a press that had begun ends as `ending`, one that had not fails.
    void release(GestureState ending);

    double minimumDuration_ = 0.5;
    os::TaskId pending_ = 0;
    bool pressed_ = false;
};

enum class SwipeDirection : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };

class SwipeGestureRecognizer : public GestureRecognizer {
  public:
    // A mask of SwipeDirection values; Right by default.
    unsigned direction() const { return direction_; }
    void setDirection(SwipeDirection direction) { direction_ = static_cast<unsigned>(direction); }
    void setDirectionMask(unsigned mask) { direction_ = mask; }

    bool simulateSwipe(SwipeDirection direction, Point location = {});

  private:
    unsigned direction_ = static_cast<unsigned>(SwipeDirection::Right);
};

class PanGestureRecognizer : public GestureRecognizer {
  public:
    Point translationInView(const View* = nullptr) const { return translation_; }
    void setTranslation(Point translation) { translation_ = translation; }
    Point velocityInView(const View* = nullptr) const { return velocity_; }

    // The finger came down at `location` and has moved `firstMove`: a pan is recognised only once the finger
    // moves, so the question whether it may begin sees that first movement as its translation.
    void simulatePanBegan(Point location, Point firstMove = {});
    void simulatePanMoved(Point translation, Point velocity = {});
    void simulatePanEnded();
    // The system takes the touch: the pan is cancelled where it is.
    void simulatePanCancelled();

  private:
    void finish(GestureState ending);

    Point start_;
    Point translation_;
    Point velocity_;
    bool panning_ = false;
};

// The pan that starts at the left edge of a screen (the navigation stack's swipe back).
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {};

class PinchGestureRecognizer : public GestureRecognizer {
  public:
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    double velocity() const { return velocity_; }

    // Two fingers moving from scale 1 to `scale`, reported as begin, change and end.
    bool simulatePinch(double scale, Point center = {});

  private:
    double scale_ = 1.0;
    double velocity_ = 0;
};

}  // namespace ui
