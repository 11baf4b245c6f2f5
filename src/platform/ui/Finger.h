#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Gestures.h"
#include "platform/ui/HeldTouch.h"
#include "platform/ui/ViewFinder.h"

namespace ui {

class Alert;
class LongPressGestureRecognizer;
class NavigationController;
class Responder;
class View;

// The headless touch screen's input side: touches the way a person does on what a ViewFinder sees. Each
// action answers false when a person could not do it (hidden, covered, disabled, nothing there). Time is
// not its business: a long press is begun here and released by the caller when its time has passed.
// Main thread only.
class Finger {
  public:
    explicit Finger(std::shared_ptr<Window> window) : finder_(std::move(window)) {}

    const ViewFinder& finder() const { return finder_; }

    // A text input takes focus; a control gets touch down and up inside; otherwise the nearest single-tap
    // recognizer, the control the view sits in, or the table or collection row it sits in.
    bool tap(const std::shared_ptr<View>& view);
    // Whether a tap on the view would reach something that acts on it (enabled, or inside what is).
    bool answersTap(const std::shared_ptr<View>& view) const;
    // Puts the finger down on the view for the nearest long-press recognizer, which is returned so the
    // caller can lift it (simulatePressUp) when the press has lasted long enough; null when nothing
    // answers a long press there.
    std::shared_ptr<LongPressGestureRecognizer> pressDown(const std::shared_ptr<View>& view);
    // Puts the finger down in the middle of the control the view is or sits in, and keeps it there (a
    // hold-to-talk button, a slider's thumb) to be moved, lifted or taken by the system. Nothing when no
    // enabled control is there.
    std::optional<HeldTouch> holdDown(const std::shared_ptr<View>& view);
    // A quick swipe, for the nearest swipe recognizer that takes this direction.
    bool swipe(const std::shared_ptr<View>& view, SwipeDirection direction);
    // A swipe to the left across the table row the view sits in: the titles of the buttons the row reveals
    // (empty when it offers none); nothing when the view sits in no table row or cannot be reached.
    std::optional<std::vector<std::string>> swipeRowOpen(const std::shared_ptr<View>& view);
    // A drag of most of a page of the nearest scroll view around `view` that moves that way (a swipe to
    // the left moves the content to the right: the next page of a paging view).
    bool scroll(const std::shared_ptr<View>& view, SwipeDirection direction);
    // A finger put down in the middle of the view's part on the screen and moved most of a screen that way
    // in a few steps, for the nearest pan recognizer around the view (not an edge pan: the finger starts
    // inside the screen); false when there is none or it does not begin.
    bool drag(const std::shared_ptr<View>& view, SwipeDirection direction);
    bool pinch(const std::shared_ptr<View>& view, double scale);
    // The swipe from the left edge of the screen that a phone offers to go back: the innermost navigation
    // stack over the last presented screen that has a screen to go back to takes it, through its own swipe
    // recognizer, whose delegate may refuse. False when there is no such stack or the swipe does not begin.
    bool swipeBack();
    // The stack a swipe back reaches, if any.
    std::shared_ptr<NavigationController> stackGoingBack() const;
    // Focuses a text field or text view and types into it character by character, through its delegate.
    bool type(const std::shared_ptr<View>& input, std::string_view text);
    // Types into the input that has the focus.
    bool typeIntoFocused(std::string_view text);
    // Focuses a text field or text view and deletes its text character by character, through its delegate,
    // as a person holding the delete key; false when it does not take the focus or keeps some text.
    bool clear(const std::shared_ptr<View>& input);
    // The first responder, or the top screen when nothing has the focus, feels the device shake.
    void shake();
    // The halves of a shake, for screens that act between its start and its end.
    void shakeBegin();
    void shakeEnd();
    void shakeCancel();

    std::shared_ptr<Alert> visibleAlert() const;
    // Presses the button with this title on the front-most alert.
    bool answerAlert(std::string_view buttonTitle);

  private:
    using TapAction = std::function<bool()>;

    // What a tap on the view would do, or nothing when nothing would answer it.
    TapAction tapAction(const std::shared_ptr<View>& view) const;
    std::shared_ptr<Responder> motionTarget() const;

    ViewFinder finder_;
};

}  // namespace ui
