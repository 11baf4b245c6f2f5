/*
 * Turns a person's gestures into calls on controls, recognizers, rows, scroll views and text
 * inputs. Most actions first ask the finder whether the view can be reached, then climb from that
 * view through its superviews to the nearest object that answers, and report false or nothing if
 * none does. Going back, shaking, typing into the focus and answering alerts start from the
 * finder's window instead. Drags and back swipes are played as one began call, several moves and
 * an end, and stop early when the recognizer does not begin.
 */
#include "platform/ui/Finger.h"

#include <functional>

#include "platform/ui/Alert.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// How far a scrolling swipe moves the content, as a share of the scroll view's size: past half a page, so
// a paging view settles on the next page.
constexpr double kFingerScrollShare = 0.6;
// A drag reaches its recognizer as this many moves, so what follows the finger sees it on its way.
constexpr int kFingerDragSteps = 4;

// Gives the first enabled recognizer of this type in the view's own order that also passes
// `accepts`; an empty `accepts` lets any through. The cast matches derived types too, so a search
// for pans also finds edge pans unless `accepts` turns them away.
template <class Recognizer>
std::shared_ptr<Recognizer> fingerRecognizerOn(const View& view,
                                               const std::function<bool(Recognizer&)>& accepts = nullptr) {
    for (const auto& candidate : view.gestureRecognizers()) {
        if (auto typed = std::dynamic_pointer_cast<Recognizer>(candidate);
            typed && typed->isEnabled() && (!accepts || accepts(*typed))) {
            return typed;
        }
    }
    return nullptr;
}

// Starts with the view itself and climbs outwards, so the nearest recognizer wins. One that is
// disabled or turned down by `accepts` does not end the climb.
template <class Recognizer>
std::shared_ptr<Recognizer> fingerRecognizerAbove(const std::shared_ptr<View>& view,
                                                  const std::function<bool(Recognizer&)>& accepts = nullptr) {
    for (auto current = view; current; current = current->superview()) {
        if (auto found = fingerRecognizerOn(*current, accepts)) {
            return found;
        }
    }
    return nullptr;
}

bool fingerIsSingleTap(TapGestureRecognizer& tap) {
    return tap.numberOfTapsRequired() == 1;
}

Point fingerCenterOf(const View& view) {
    return view.bounds().center();
}

// A touch down and up at `at` in the control; nothing for a control that is not enabled.
std::function<bool()> fingerTouchInside(std::shared_ptr<Control> control, Point at) {
    // Enabled is tested when the action is built, not when it runs, which lets answersTap() learn
    // the answer without touching anything.
    if (!control->isEnabled()) {
        return nullptr;
    }
    return [control = std::move(control), at] {
        control->touchDown(at);
        control->touchUp(at);
        return true;
    };
}

}  // namespace

bool Finger::tap(const std::shared_ptr<View>& view) {
    if (!finder_.reachable(view)) {
        return false;
    }
    const auto act = tapAction(view);
    return act && act();
}

// Builds the action and drops it unrun. Reachability is not part of the answer; tap() tests that
// separately.
bool Finger::answersTap(const std::shared_ptr<View>& view) const {
    return static_cast<bool>(tapAction(view));
}

Finger::TapAction Finger::tapAction(const std::shared_ptr<View>& view) const {
    // Only the tapped view itself counts as a text input here; a view inside an input goes through
    // the climb below.
    if (auto input = std::dynamic_pointer_cast<TextInput>(view)) {
        return [input] { return input->focus(); };
    }
    // The touch goes to the view and the recognizers of the views around it, as on the phone: a tap
    // recognizer nearest the finger takes the tap, except that a control's own tap comes before a recognizer
    // on a view around it (a plain view inside a control, a button's label, taps the control). A recognizer
    // on the control itself (a chat picture's button) takes the tap from the control, which then sees its
    // touch cancelled unless the recognizer leaves the touches to it. A recognizer around a row takes the
    // tap from the row.
    for (auto current = view; current; current = current->superview()) {
        auto control = std::dynamic_pointer_cast<Control>(current);
        // The finger lands where the view shows: a control of several parts (a menu's row of entries) acts on
        // the part under it.
        const Point at = control ? control->convertPointFrom(fingerCenterOf(*view), view.get()) : Point{};
        // The finger's point in the control's coordinates: a label 80x20 at (10, 10) in a button
        // has its middle at (40, 10), which becomes (50, 20) in the button. When the view sticks
        // out so far that its middle lies outside the control, the middle of the control is used,
        // so the touch still lands inside.
        const Point inControl = control && control->bounds().contains(at) ? at : fingerCenterOf(*current);
        // A disabled control's own recognizers are passed over. The climb then ends at that
        // control with no action, since fingerTouchInside() gives nothing for it, so a recognizer
        // or row further out does not get the tap.
        auto recognizer = !control || control->isEnabled()
                              ? fingerRecognizerOn<TapGestureRecognizer>(*current, fingerIsSingleTap)
                              : nullptr;
        // The control sees its touch go down before the recognizer decides, and then gets exactly
        // one ending: cancelled when the recognizer took the tap and claims the touches, otherwise
        // up. Leaving out the ending would leave the control with a touch that never finished.
        if (recognizer && control) {
            return [recognizer, control, inControl] {
                control->touchDown(inControl);
                const bool recognized = recognizer->simulateTap(inControl);
                if (recognized && recognizer->cancelsTouchesInView()) {
                    control->touchCancelled();
                } else {
                    control->touchUp(inControl);
                }
                return true;
            };
        }
        // The recognizer may sit on a view further out, so the middle of the tapped view is
        // converted into that view's coordinates.
        if (recognizer) {
            return [recognizer, view] {
                return recognizer->simulateTap(
                    recognizer->view()->convertPointFrom(fingerCenterOf(*view), view.get()));
            };
        }
        if (control) {
            return fingerTouchInside(control, inControl);
        }
    }
    // Reached only when the whole chain holds neither a control nor a fitting tap recognizer,
    // which is why rows come last. The nearest cell decides: if its direct superview is not a
    // table or collection, or that one has no index path for it, the tap has no answer and the
    // climb goes no further.
    for (auto current = view; current; current = current->superview()) {
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(current)) {
            auto table = std::dynamic_pointer_cast<TableView>(cell->superview());
            const auto path = table ? table->indexPathForCell(*cell) : std::nullopt;
            if (!path) {
                return nullptr;
            }
            // The path is fixed when the action is built, so the action should run before the
            // table's rows change.
            return [table, row = *path] { return table->tapRow(row); };
        }
        if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(current)) {
            auto collection = std::dynamic_pointer_cast<CollectionView>(cell->superview());
            const auto path = collection ? collection->indexPathForCell(*cell) : std::nullopt;
            if (!path) {
                return nullptr;
            }
            return [collection, item = *path] { return collection->tapItem(item); };
        }
    }
    return nullptr;
}

std::shared_ptr<LongPressGestureRecognizer> Finger::pressDown(const std::shared_ptr<View>& view) {
    if (!finder_.reachable(view)) {
        return nullptr;
    }
    // Only the press down is sent here; the returned recognizer is what the caller needs to end
    // it.
    auto recognizer = fingerRecognizerAbove<LongPressGestureRecognizer>(view);
    if (recognizer) {
        recognizer->simulatePressDown(fingerCenterOf(*view));
    }
    return recognizer;
}

std::optional<HeldTouch> Finger::holdDown(const std::shared_ptr<View>& view) {
    if (!finder_.reachable(view)) {
        return std::nullopt;
    }
    for (auto current = view; current; current = current->superview()) {
        if (auto control = std::dynamic_pointer_cast<Control>(current)) {
            // The nearest control settles it: a disabled one ends the search, even if an enabled
            // control lies further out.
            if (!control->isEnabled()) {
                return std::nullopt;
            }
            const Point down = fingerCenterOf(*control);
            control->touchDown(down);
            // The touch is already down at this point; the HeldTouch carries the control and the
            // starting point for what follows.
            return HeldTouch(std::move(control), down);
        }
    }
    return std::nullopt;
}

bool Finger::swipe(const std::shared_ptr<View>& view, SwipeDirection direction) {
    if (!finder_.reachable(view)) {
        return false;
    }
    auto recognizer =
        fingerRecognizerAbove<SwipeGestureRecognizer>(view, [direction](SwipeGestureRecognizer& swipe) {
            // A recognizer's direction is a set of bits and may name several directions, so one
            // shared bit is enough. A recognizer without it is passed over and the climb goes on.
            return (swipe.direction() & static_cast<unsigned>(direction)) != 0;
        });
    return recognizer && recognizer->simulateSwipe(direction, fingerCenterOf(*view));
}

std::optional<std::vector<std::string>> Finger::swipeRowOpen(const std::shared_ptr<View>& view) {
    if (!finder_.reachable(view)) {
        return std::nullopt;
    }
    for (auto current = view; current; current = current->superview()) {
        const auto* cell = dynamic_cast<const TableViewCell*>(current.get());
        const auto table = cell ? std::dynamic_pointer_cast<TableView>(current->superview()) : nullptr;
        // A cell that is not directly inside a table is skipped, and the climb looks for another
        // further out. Once a cell with its table is found, a missing index path ends the search.
        if (!table) {
            continue;
        }
        const auto row = table->indexPathForCell(*cell);
        if (!row) {
            return std::nullopt;
        }
        return table->swipeRow(*row);
    }
    return std::nullopt;
}

bool Finger::scroll(const std::shared_ptr<View>& view, SwipeDirection direction) {
    if (!finder_.reachable(view)) {
        return false;
    }
    // Picks the axis: it decides which sides are compared below and which page length the distance
    // is taken from.
    const bool sideways = direction == SwipeDirection::Left || direction == SwipeDirection::Right;
    for (auto current = view; current; current = current->superview()) {
        auto scroller = std::dynamic_pointer_cast<ScrollView>(current);
        if (!scroller || !scroller->isScrollEnabled()) {
            continue;
        }
        const Size page = scroller->bounds().size;
        const Size content = scroller->contentSize();
        // A scroll view whose content does not reach past it that way passes the swipe on to its parents; a
        // short list that bounces still moves up and down under the finger (pulling it down refreshes it).
        const bool moves =
            sideways ? content.width > page.width : content.height > page.height || scroller->bounces();
        if (!moves) {
            continue;
        }
        // A page 300 wide gives 180, past its half of 150.
        const double distance = (sideways ? page.width : page.height) * kFingerScrollShare;
        // The signs are the reverse of the finger's: a finger going left or up passes a positive
        // distance, while drag() below hands its recognizer the finger's own movement.
        switch (direction) {
            case SwipeDirection::Left:
                return scroller->drag({distance, 0});
            case SwipeDirection::Right:
                return scroller->drag({-distance, 0});
            case SwipeDirection::Up:
                return scroller->drag({0, distance});
            case SwipeDirection::Down:
                return scroller->drag({0, -distance});
        }
    }
    return false;
}

bool Finger::drag(const std::shared_ptr<View>& view, SwipeDirection direction) {
    const auto& window = finder_.window();
    if (!window || !finder_.reachable(view)) {
        return false;
    }
    // Edge pans derive from pans, so the search would find them as well; they are turned down here
    // and the climb continues to an ordinary pan.
    auto recognizer = fingerRecognizerAbove<PanGestureRecognizer>(view, [](PanGestureRecognizer& pan) {
        return dynamic_cast<ScreenEdgePanGestureRecognizer*>(&pan) == nullptr;
    });
    if (!recognizer) {
        return false;
    }
    const Size screen = window->bounds().size;
    const double across = screen.width * kFingerScrollShare;
    const double along = screen.height * kFingerScrollShare;
    Point whole;
    switch (direction) {
        case SwipeDirection::Left:
            whole = {-across, 0};
            break;
        case SwipeDirection::Right:
            whole = {across, 0};
            break;
        case SwipeDirection::Up:
            whole = {0, -along};
            break;
        case SwipeDirection::Down:
            whole = {0, along};
            break;
    }
    // Gives the whole way covered so far, not the part added by one step. With a screen 400 wide,
    // a drag to the right covers 240 and the steps report 60, 120, 180 and 240.
    const auto step = [whole](int done) {
        return Point{whole.x * done / kFingerDragSteps, whole.y * done / kFingerDragSteps};
    };
    // The finder's point is preferred, with the view's middle as the fallback. Either is in the
    // view's coordinates and is converted for the view that holds the recognizer.
    const Point touch = finder_.touchPoint(view).value_or(fingerCenterOf(*view));
    const Point start = recognizer->view()->convertPointFrom(touch, view.get());
    // Beginning already carries the first step, so the loop below starts at the second. If the
    // recognizer has not begun after it, no move or end is sent.
    recognizer->simulatePanBegan(start, step(1));
    if (recognizer->state() != GestureState::Began) {
        return false;
    }
    for (int done = 2; done <= kFingerDragSteps; ++done) {
        recognizer->simulatePanMoved(step(done));
    }
    recognizer->simulatePanEnded();
    return true;
}

bool Finger::pinch(const std::shared_ptr<View>& view, double scale) {
    if (!finder_.reachable(view)) {
        return false;
    }
    auto recognizer = fingerRecognizerAbove<PinchGestureRecognizer>(view);
    return recognizer && recognizer->simulatePinch(scale, fingerCenterOf(*view));
}

std::shared_ptr<NavigationController> Finger::stackGoingBack() const {
    const auto& window = finder_.window();
    const auto shown = window ? window->shownScreens() : std::vector<std::shared_ptr<ViewController>>{};
    std::shared_ptr<NavigationController> innermost;
    // The list is walked to its end, so a later stack with something to go back to replaces an
    // earlier one. With a stack of two screens under a presented stack of one, the first is found,
    // dropped at the presented screen, and the result is null.
    for (std::size_t index = 0; index < shown.size(); ++index) {
        // A presented screen covers every stack under it.
        if (index > 0 && shown[index]->presentingViewController()) {
            innermost.reset();
        }
        // Tested after the reset, so a presented screen that is itself a stack can still be
        // chosen. A stack of one screen has nothing to go back to and leaves the earlier choice
        // alone.
        if (auto stack = std::dynamic_pointer_cast<NavigationController>(shown[index]);
            stack && stack->viewControllers().size() > 1) {
            innermost = std::move(stack);
        }
    }
    return innermost;
}

bool Finger::swipeBack() {
    const auto& window = finder_.window();
    const auto stack = stackGoingBack();
    if (!window || !stack) {
        return false;
    }
    // The recognizer must be attached to a view, because the starting point is converted into that
    // view's coordinates.
    const auto& recognizer = stack->interactivePopGestureRecognizer();
    const auto swiped = recognizer ? recognizer->view() : nullptr;
    if (!swiped) {
        return false;
    }
    const double across = window->bounds().size.width * kFingerScrollShare;
    // The window's left edge at half its height.
    const Point edge = swiped->convertPointFrom({0, window->bounds().size.height / 2}, window.get());
    // Same sequence as in drag(): the first quarter comes with the beginning, the loop sends the
    // total after two, three and four quarters, and the end comes last.
    recognizer->simulatePanBegan(edge, {across / kFingerDragSteps, 0});
    if (recognizer->state() != GestureState::Began) {
        return false;
    }
    for (int done = 2; done <= kFingerDragSteps; ++done) {
        recognizer->simulatePanMoved({across * done / kFingerDragSteps, 0});
    }
    recognizer->simulatePanEnded();
    return true;
}

bool Finger::type(const std::shared_ptr<View>& input, std::string_view text) {
    auto target = std::dynamic_pointer_cast<TextInput>(input);
    // The order matters: focus is asked for only once the input is known to be reachable, so a
    // failed call does not move the focus to a covered input.
    if (!target || !finder_.reachable(input) || !target->focus()) {
        return false;
    }
    target->typeText(text);
    return true;
}

bool Finger::typeIntoFocused(std::string_view text) {
    const auto& window = finder_.window();
    const auto responder = window ? window->firstResponder() : nullptr;
    // The first responder may be something that takes no text; then nothing is typed and the
    // answer is false.
    auto input = std::dynamic_pointer_cast<TextInput>(responder);
    if (!input) {
        return false;
    }
    input->typeText(text);
    return true;
}

bool Finger::clear(const std::shared_ptr<View>& input) {
    auto target = std::dynamic_pointer_cast<TextInput>(input);
    if (!target || !finder_.reachable(input) || !target->focus()) {
        return false;
    }
    // Reads the text afresh after each press, since a delegate may change it. An input that is
    // neither a TextField nor a TextView reads as empty, so the loop is skipped and clear()
    // answers true.
    const auto textLeft = [&input]() -> std::string {
        if (const auto* field = dynamic_cast<const TextField*>(input.get())) {
            return field->text();
        }
        if (const auto* textView = dynamic_cast<const TextView*>(input.get())) {
            return textView->text();
        }
        return {};
    };
    // A person stops pressing once a press deletes nothing (the input refuses it).
    for (std::string left = textLeft(); !left.empty();) {
        // "ab" becomes "a", then empty, and the answer is true. If a press leaves the text as it
        // was, the comparison below ends the loop, which would otherwise go on forever.
        target->deleteBackward();
        std::string now = textLeft();
        if (now == left) {
            return false;
        }
        left = std::move(now);
    }
    return true;
}

// Looked up anew for each half of a shake, so if the focus moves between shakeBegin() and
// shakeEnd(), the end goes to the new target. With neither a first responder nor a top screen, the
// shake reaches nobody.
std::shared_ptr<Responder> Finger::motionTarget() const {
    const auto& window = finder_.window();
    std::shared_ptr<Responder> target = window ? window->firstResponder() : nullptr;
    return target ? target : finder_.topViewController();
}

void Finger::shake() {
    shakeBegin();
    shakeEnd();
}

void Finger::shakeBegin() {
    if (const auto target = motionTarget()) {
        target->motionBegan(MotionType::Shake);
    }
}

void Finger::shakeEnd() {
    if (const auto target = motionTarget()) {
        target->motionEnded(MotionType::Shake);
    }
}

void Finger::shakeCancel() {
    if (const auto target = motionTarget()) {
        target->motionCancelled(MotionType::Shake);
    }
}

std::shared_ptr<Alert> Finger::visibleAlert() const {
    const auto alerts = Alert::visibleAlerts(finder_.window());
    // The last alert in the list is taken as the front-most.
    return alerts.empty() ? nullptr : alerts.back();
}

bool Finger::answerAlert(std::string_view buttonTitle) {
    const auto alert = visibleAlert();
    // False when no alert is shown; otherwise the alert's own answer to the title.
    return alert && alert->pressButton(buttonTitle);
}

}  // namespace ui
