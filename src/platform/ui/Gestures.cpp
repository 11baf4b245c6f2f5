/*
 * Plays simulated touches through the tap, long press, swipe, pan and pinch recognizers. Taps,
 * swipes and pinches run from start to finish in one call, while presses and pans keep a flag
 * between calls and ignore an ending that has no start. Values are set before fire, since actions
 * read them from the recognizer. A completed gesture returns the state to Possible.
 */
#include "platform/ui/Gestures.h"

namespace ui {

bool TapGestureRecognizer::simulateTap(Point location, int taps, int touches) {
    // Counts must match exactly, so a double tap does not trigger a recognizer set to one tap.
    if (taps != tapsRequired_ || touches != touchesRequired_ || !mayBegin()) {
        setState(GestureState::Failed);
        return false;
    }
    setLocation(location);
    fire(GestureState::Ended);
    setState(GestureState::Possible);
    return true;
}

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    if (pending_ != 0) {
        os::RunLoop::main().cancel(pending_);
    }
}

void LongPressGestureRecognizer::simulatePressDown(Point location) {
    if (pressed_ || !mayBegin()) {
        return;
    }
    pressed_ = true;
    setLocation(location);
    std::weak_ptr<Object> weak = weak_from_this();
    pending_ = os::dispatch_after(minimumDuration_, [this, weak] {
        if (weak.lock()) {
            // Cleared before firing, so an action that lifts the finger gets the ending rather
            // than a failure.
            pending_ = 0;
            fire(GestureState::Began);
        }
    });
}

void LongPressGestureRecognizer::simulatePressUp() {
    release(GestureState::Ended);
}

void LongPressGestureRecognizer::simulatePressCancelled() {
    release(GestureState::Cancelled);
}

void LongPressGestureRecognizer::release(GestureState ending) {
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    // With a minimum of 0.5 seconds, lifting after 0.3 finds the task still waiting, so it is
    // cancelled and no action runs. After 0.7 the task has run and the ending is fired.
    if (pending_ != 0) {
        os::RunLoop::main().cancel(pending_);
        pending_ = 0;
        setState(GestureState::Failed);
    } else {
        fire(ending);
    }
    setState(GestureState::Possible);
}

bool SwipeGestureRecognizer::simulateSwipe(SwipeDirection direction, Point location) {
    // A mask of 3 accepts right (1) and left (2) but refuses up, since 3 & 4 is 0.
    if ((direction_ & static_cast<unsigned>(direction)) == 0 || !mayBegin()) {
        setState(GestureState::Failed);
        return false;
    }
    setLocation(location);
    fire(GestureState::Ended);
    setState(GestureState::Possible);
    return true;
}

void PanGestureRecognizer::simulatePanBegan(Point location, Point firstMove) {
    if (panning_) {
        return;
    }
    translation_ = firstMove;
    velocity_ = {};
    if (!mayBegin()) {
        translation_ = {};
        return;
    }
    panning_ = true;
    start_ = location;
    setLocation({location.x + firstMove.x, location.y + firstMove.y});
    fire(GestureState::Began);
}

void PanGestureRecognizer::simulatePanMoved(Point translation, Point velocity) {
    if (!panning_) {
        return;
    }
    translation_ = translation;
    velocity_ = velocity;
    // The translation counts from the touch-down point, not the last move: start 10 with
    // translations 5 then 8 gives 15 then 18.
    setLocation({start_.x + translation.x, start_.y + translation.y});
    fire(GestureState::Changed);
}

void PanGestureRecognizer::simulatePanEnded() {
    finish(GestureState::Ended);
}

void PanGestureRecognizer::simulatePanCancelled() {
    finish(GestureState::Cancelled);
}

void PanGestureRecognizer::finish(GestureState ending) {
    if (!panning_) {
        return;
    }
    // Cleared before firing, so an action that ends the pan again finds nothing to do.
    panning_ = false;
    fire(ending);
    setState(GestureState::Possible);
}

bool PinchGestureRecognizer::simulatePinch(double scale, Point center) {
    if (!mayBegin()) {
        return false;
    }
    setLocation(center);
    scale_ = 1.0;
    velocity_ = 0;
    fire(GestureState::Began);
    // The velocity is simply the change in scale: a pinch to 1.5 reports 0.5, then 0 at the end.
    velocity_ = scale - 1.0;
    scale_ = scale;
    fire(GestureState::Changed);
    velocity_ = 0;
    fire(GestureState::Ended);
    setState(GestureState::Possible);
    return true;
}

}  // namespace ui
