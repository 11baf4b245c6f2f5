/*
 * Runs the lines of a finger script one at a time against the key window, on the main run loop.
 * addLine queues a line and schedule posts a turn; stepWhenStill holds that turn until the screen
 * has settled or a deadline passes, and step then parses and runs the next line. A command either
 * ends at once or returns Waiting, and then busy_ blocks the queue until a timer callback calls
 * resume. Failures go through fail to the hooks, and in strict mode they end the run. Once
 * finished_ is set, no further line is taken or run.
 */
#include "platform/ui/ScriptedFinger.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/os/Clock.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using Verb = ScriptCommand::Verb;

// The texts on screen, quoted, for a reader who looked for something that is not there.
std::string scriptedFingerScreenTexts(const ViewFinder& finder) {
    const auto texts = finder.seenTexts();
    if (texts.empty()) {
        return "the screen shows no text";
    }
    std::string listed = "the screen shows:";
    for (const auto& text : texts) {
        listed += fmt::format(" \"{}\"", text);
    }
    return listed;
}

// A date picker a finger can reach whose wheel shows `title` on one of its rows, and which wheel.
struct ScriptedFingerWheel {
    std::shared_ptr<DatePicker> picker;
    int wheel = 0;
};

std::optional<ScriptedFingerWheel> scriptedFingerWheelShowing(const ViewFinder& finder,
                                                              const std::string& title) {
    // swipe passes its text here even when the line named none. Without this check a wheel row
    // with an empty title would catch a swipe meant for the middle of the screen.
    if (title.empty()) {
        return std::nullopt;
    }
    for (const auto& view : finder.seenViews()) {
        auto picker = std::dynamic_pointer_cast<DatePicker>(view);
        // A picker the finger cannot reach is passed over, so a swipe does not turn a wheel that
        // lies behind something else.
        if (!picker || !finder.reachable(picker)) {
            continue;
        }
        for (const auto& row : picker->wheelRows()) {
            if (row.title == title) {
                return ScriptedFingerWheel{std::move(picker), row.wheel};
            }
        }
    }
    return std::nullopt;
}

std::string scriptedFingerTargetName(const ScriptCommand& command) {
    switch (command.target) {
        case ScriptCommand::Target::Tag:
            return fmt::format("a view tagged {}", command.tag);
        case ScriptCommand::Target::ClassName:
            return fmt::format("a {}", command.text);
        case ScriptCommand::Target::Text:
            break;
    }
    return fmt::format("\"{}\"", command.text);
}

// The window's subview the view lies in: seen views come front-most of these first, each in drawing order.
const View* scriptedFingerRootOf(const View& view) {
    const View* root = &view;
    // Stops one level below the top. With window > bar > button, both the button and the bar give
    // the bar; a view without a superview gives itself.
    while (root->superview() && root->superview()->superview()) {
        root = root->superview().get();
    }
    return root;
}

// Whether the text is a form field's label ("选择联系人:"), which names the one control on its line.
bool scriptedFingerIsFieldLabel(const View& view) {
    const auto text = view.displayedText();
    return text.ends_with(":") || text.ends_with("：");
}

// The control a caption names, among the caption's enabled sibling controls: the one straight above it (its
// span across holds the caption's middle), nearest first and no further off than the caption is tall, as an
// icon over its caption; else the only one on its line, as beside a check box or at the end of a form row.
std::shared_ptr<View> scriptedFingerCaptionedControl(const std::shared_ptr<View>& caption) {
    const auto parent = caption->superview();
    if (!parent) {
        return nullptr;
    }
    // Caption and siblings share one superview, so their frames are in the same coordinates and
    // compare without conversion.
    const Rect label = caption->frame();
    std::shared_ptr<View> nearest;
    // Starting at the caption's height sets the furthest gap allowed. For a caption at y 60 that
    // is 20 tall, a control ending at 50 has gap 10 and is taken; one ending at 35 has gap 25 and
    // is not. At equal gaps the later sibling wins.
    double nearestGap = label.height();
    std::vector<std::shared_ptr<View>> onTheLine;
    for (const auto& sibling : parent->subviews()) {
        const auto* control = dynamic_cast<const Control*>(sibling.get());
        if (!control || !control->isEnabled() || sibling->isHidden()) {
            continue;
        }
        const Rect frame = sibling->frame();
        if (frame.minY() <= label.midY() && frame.maxY() >= label.midY()) {
            onTheLine.push_back(sibling);
        }
        // The control's middle must lie no lower than the caption's top, so an icon that overlaps
        // its caption a little still counts as above it; its negative gap is raised to 0 below.
        if (frame.minX() > label.midX() || frame.maxX() < label.midX() || frame.midY() > label.minY()) {
            continue;
        }
        const double gap = std::max(0.0, label.minY() - frame.maxY());
        if (gap <= nearestGap) {
            nearest = sibling;
            nearestGap = gap;
        }
    }
    // With two or more controls on the line the caption does not say which one it names, so none
    // is chosen.
    if (!nearest && onTheLine.size() == 1) {
        nearest = onTheLine.front();
    }
    return nearest;
}

// The input a finger on `shown` would land in: the one it lies in, or the one under it.
std::shared_ptr<View> scriptedFingerInputUnder(Window& window, const std::shared_ptr<View>& shown) {
    // Climbs from the view itself through its superviews and returns the first text input met, so
    // an input passed in is its own answer.
    const auto inputAround = [](std::shared_ptr<View> view) -> std::shared_ptr<View> {
        for (; view; view = view->superview()) {
            if (dynamic_cast<TextInput*>(view.get())) {
                return view;
            }
        }
        return nullptr;
    };
    if (auto around = inputAround(shown)) {
        return around;
    }
    // Hit testing goes by frames, so pending layout is applied before the point is worked out and
    // tested.
    window.layoutIfNeeded();
    const auto hit = window.hitTest(shown->convertPoint(shown->bounds().center(), &window));
    if (auto around = inputAround(hit)) {
        return around;
    }
    // The finger lands on what holds the input (the scroller around a growing text view).
    std::function<std::shared_ptr<View>(const std::shared_ptr<View>&)> inputWithin =
        [&inputWithin](const std::shared_ptr<View>& view) -> std::shared_ptr<View> {
        // Searches depth first in subview order and returns the first input found. A hidden child
        // is skipped along with everything inside it.
        for (const auto& child : view->subviews()) {
            if (child->isHidden()) {
                continue;
            }
            if (dynamic_cast<TextInput*>(child.get())) {
                return child;
            }
            if (auto found = inputWithin(child)) {
                return found;
            }
        }
        return nullptr;
    };
    return hit ? inputWithin(hit) : nullptr;
}

}  // namespace

// self_ is a shared cell holding a pointer to this object. Run loop tasks keep a weak reference to
// the cell instead of the object, so a task that runs after destruction finds nothing to call.
ScriptedFinger::ScriptedFinger(Options options, Hooks hooks)
    : options_(std::move(options)),
      hooks_(std::move(hooks)),
      self_(std::make_shared<ScriptedFinger*>(this)) {}

// Posted tasks are cut off through self_, but the timer callbacks capture a plain this, so a
// pending timer has to be invalidated before the object goes.
ScriptedFinger::~ScriptedFinger() {
    *self_ = nullptr;
    if (timer_) {
        timer_->invalidate();
    }
}

void ScriptedFinger::addLine(std::string line) {
    // A line that comes after the end of input or the end of the run is dropped and takes no
    // number.
    if (finished_ || inputEnded_) {
        return;
    }
    // Lines are numbered before they are parsed, so blank lines and comments count too and a
    // message's number matches the line's place in the script.
    lines_.push_back({++lineCount_, std::move(line)});
    schedule();
}

// The turn scheduled here lets step see an empty queue and finish. If a command is still waiting,
// schedule does nothing and resume schedules that turn later.
void ScriptedFinger::endOfInput() {
    inputEnded_ = true;
    schedule();
}

std::optional<std::string> ScriptedFinger::unfinishedLine() const {
    const auto named = [](const Line& line) {
        return fmt::format("script line {}: {}", line.number, line.text);
    };
    if (finished_) {
        return std::nullopt;
    }
    if (busy_) {
        return named(current_);
    }
    for (const auto& line : lines_) {
        const ScriptLine parsed = parseScriptLine(line.text);
        if (parsed.command && parsed.command->verb == Verb::Quit) {
            break;
        }
        if (!parsed.isBlank()) {
            return named(line);
        }
    }
    return std::nullopt;
}

void ScriptedFinger::schedule() {
    // At most one turn is pending at a time, and none while a command waits. That lets addLine,
    // endOfInput, step and resume all call this without counting turns.
    if (scheduled_ || busy_ || finished_) {
        return;
    }
    scheduled_ = true;
    // Never in the same turn, so that what a command started (a reply, an animation) runs before the next
    // one looks at the screen.
    const double deadline = os::now() + options_.longestSettle;
    // The deadline is fixed when the turn is scheduled and handed along with each poll, so
    // longestSettle bounds the whole wait and not one poll of it.
    os::RunLoop::main().postAfter(0, [weak = std::weak_ptr<ScriptedFinger*>(self_), deadline] {
        if (const auto self = weak.lock(); self && *self) {
            (*self)->stepWhenStill(deadline);
        }
    });
}

void ScriptedFinger::stepWhenStill(double deadline) {
    const bool unsettled = Animator::shared().isMoving() || (options_.awaiting && options_.awaiting());
    // Before the first line that says something, started_ is false and nothing is waited for.
    // After that, movement or awaited work puts the step off, and once the deadline passes the
    // step goes ahead anyway. scheduled_ stays true while polling, so a line added meanwhile does
    // not start a second chain of polls.
    if (started_ && unsettled && os::now() < deadline) {
        os::RunLoop::main().postAfter(options_.settlePollInterval,
                                      [weak = std::weak_ptr<ScriptedFinger*>(self_), deadline] {
                                          if (const auto self = weak.lock(); self && *self) {
                                              (*self)->stepWhenStill(deadline);
                                          }
                                      });
        return;
    }
    // Cleared before step, because step schedules the next turn itself and schedule would refuse
    // while the flag is set.
    scheduled_ = false;
    step();
}

void ScriptedFinger::step() {
    if (busy_ || finished_) {
        return;
    }
    if (started_) {
        // current_ is still the previous line here, so a failing text is reported against the
        // command that led to it. The check also comes before the run finishes on an empty queue,
        // which covers the last command. When not strict, the next line runs all the same.
        if (auto problem = failingTextShown(Finger(Window::keyWindow()))) {
            fail({Outcome::Kind::Failed, std::move(*problem), false});
            if (finished_) {
                return;
            }
        }
    }
    // The loop repeats just to skip blank lines. Any other line leaves the function, so no two
    // commands share a turn.
    while (!lines_.empty()) {
        current_ = std::move(lines_.front());
        lines_.pop_front();
        const ScriptLine parsed = parseScriptLine(current_.text);
        if (parsed.isBlank()) {
            continue;
        }
        started_ = true;
        if (!parsed.command) {
            // A line that cannot be read is reported like a failed command, but no afterCommand
            // follows it.
            fail({Outcome::Kind::Failed, parsed.error, false});
        } else if (parsed.command->verb == Verb::Quit) {
            finish(status());
            return;
        } else {
            const Outcome outcome = run(*parsed.command);
            if (outcome.kind == Outcome::Kind::Waiting) {
                // The timer that the command started will call resume, which then does what the
                // rest of this function does for a command that ends at once.
                busy_ = true;
                return;
            }
            if (outcome.kind == Outcome::Kind::Failed) {
                fail(outcome);
            }
            if (hooks_.afterCommand) {
                hooks_.afterCommand();
            }
        }
        // A failure in strict mode has already finished the run by now.
        if (!finished_) {
            schedule();
        }
        return;
    }
    // Reached with nothing left in the queue. While more input may come the finger goes idle, and
    // the next addLine wakes it.
    if (inputEnded_) {
        finish(status());
    }
}

// Ends a waiting command, from a timer callback. busy_ is cleared first, since schedule refuses to
// post while it is set; after a strict failure finished_ makes that same call do nothing.
void ScriptedFinger::resume(const Outcome& outcome) {
    busy_ = false;
    if (outcome.kind == Outcome::Kind::Failed) {
        fail(outcome);
    }
    if (hooks_.afterCommand) {
        hooks_.afterCommand();
    }
    schedule();
}

// Lets a command last for some seconds without blocking the run loop. The caller must return
// Waiting so that step sets busy_. `then` runs before resume, so a held press is let go before
// afterCommand is called and the next line is scheduled.
void ScriptedFinger::resumeAfter(double seconds, std::function<void()> then) {
    timer_ = os::Timer::scheduled(seconds, false, [this, then = std::move(then)](os::Timer&) {
        if (then) {
            then();
        }
        resume({});
    });
}

void ScriptedFinger::fail(const Outcome& outcome) {
    failed_ = true;
    std::string message =
        fmt::format("script line {}: {}: {}", current_.number, current_.text, outcome.problem);
    if (outcome.showTexts) {
        const auto window = Window::keyWindow();
        message += "; " + scriptedFingerScreenTexts(ViewFinder(window));
    }
    if (hooks_.report) {
        hooks_.report(message);
    }
    // When not strict, failed_ just records the failure and the script goes on with its next line.
    if (options_.strict) {
        finish(1);
    }
}

void ScriptedFinger::finish(int status) {
    if (finished_) {
        return;
    }
    // Set before the hook is called, so a call back into this object from the hook can neither
    // finish twice nor schedule more work.
    finished_ = true;
    lines_.clear();
    if (timer_) {
        timer_->invalidate();
    }
    if (hooks_.finished) {
        hooks_.finished(status);
    }
}

ScriptedFinger::Outcome ScriptedFinger::run(const ScriptCommand& command) {
    const auto window = Window::keyWindow();
    // Waiting and taking a picture do not need a window here. The other verbs stop at this point,
    // which is why the handlers below may use the finger's window without a check.
    if (!window && command.verb != Verb::Wait && command.verb != Verb::Shot) {
        return {Outcome::Kind::Failed, "no window shows", false};
    }
    Finger finger(window);
    switch (command.verb) {
        case Verb::Tap:
            return tap(command, finger);
        case Verb::Type:
            if (!finger.typeIntoFocused(command.text)) {
                return {Outcome::Kind::Failed, "no input has the focus (focus one first)", true};
            }
            return {};
        case Verb::Focus:
            return focus(command, finger);
        case Verb::Clear:
            return clear(command, finger);
        case Verb::Swipe:
            return swipe(command, finger);
        case Verb::LongPress:
            return longPress(command, finger);
        case Verb::Alert: {
            const auto alert = finger.visibleAlert();
            if (!alert) {
                return {Outcome::Kind::Failed, "no alert shows", true};
            }
            if (!finger.answerAlert(command.text)) {
                std::string buttons;
                for (const auto& title : alert->buttonTitles()) {
                    buttons += fmt::format(" \"{}\"", title);
                }
                return {Outcome::Kind::Failed,
                        fmt::format("the alert has no button \"{}\"; its buttons:{}", command.text, buttons),
                        false};
            }
            return {};
        }
        case Verb::Back:
            return back(finger);
        case Verb::Wait:
            resumeAfter(command.seconds);
            return {Outcome::Kind::Waiting, {}, false};
        case Verb::WaitFor:
            return waitFor(command);
        case Verb::Expect:
            // Looks once, at the screen as it is after settling; wait-for is the verb that keeps
            // looking. A text that shows but is covered is enough, since findText falls back to
            // such views.
            if (!findText(finger, command.text)) {
                return {Outcome::Kind::Failed, fmt::format("\"{}\" does not show", command.text), true};
            }
            return {};
        case Verb::Shake:
            finger.shake();
            return {};
        case Verb::Screen:
            if (hooks_.printScreen) {
                hooks_.printScreen();
            }
            return {};
        case Verb::Shot: {
            if (!hooks_.shot) {
                return {Outcome::Kind::Failed, "pictures are not being taken", false};
            }
            if (const auto problem = hooks_.shot(command.text)) {
                return {Outcome::Kind::Failed, *problem, false};
            }
            return {};
        }
        // step handles quit before it calls run, so this case is here to complete the switch.
        case Verb::Quit:
            break;
    }
    return {};
}

// Picks the view a text names in two passes: views whose shown or spoken text equals it, then
// views that contain it. Within a pass, one that answers a tap beats one that is merely reachable.
// A reachable exact match wins over a partial match even if only the partial one answers a tap.
std::shared_ptr<View> ScriptedFinger::findText(const Finger& finger, const std::string& text) const {
    const ViewFinder& finder = finger.finder();
    std::vector<std::shared_ptr<View>> exact;
    std::vector<std::shared_ptr<View>> containing;
    for (const auto& view : finder.seenViews()) {
        // A person who cannot see a view goes by the name it is read out by: a picture button's, or the one
        // that tells three "更多 >" apart by where each leads.
        auto shown = view->displayedText();
        if (shown.empty()) {
            shown = view->accessibilityLabel();
        }
        const std::string spoken = isAccessibilityElement(*view) ? spokenName(*view) : std::string();
        if (shown == text || spoken == text) {
            exact.push_back(view);
        } else if (shown.find(text) != std::string::npos ||
                   (!spoken.empty() && spoken.find(text) != std::string::npos)) {
            containing.push_back(view);
        }
    }
    // Among views showing the same text (a screen's title and its button), the one a finger can reach and
    // that answers a tap is what a person means; of several such, the one drawn last, on top of the others
    // (a bar's button that slid in over a list's).
    for (const auto* found : {&exact, &containing}) {
        std::shared_ptr<View> reachable;
        std::shared_ptr<View> answering;
        for (const auto& view : *found) {
            if (!finder.reachable(view)) {
                continue;
            }
            // seenViews lists the front-most subview of the window first, so the first answering
            // view fixes which subview counts, and later ones replace it only within that subview.
            // With X1 and X2 in a front panel and X3 in the list behind, X2 is chosen: it is drawn
            // after X1, and X3 has another root.
            if (finger.answersTap(view) &&
                (!answering || scriptedFingerRootOf(*answering) == scriptedFingerRootOf(*view))) {
                answering = view;
            }
            reachable = reachable ? reachable : view;
        }
        if (answering || reachable) {
            return answering ? answering : reachable;
        }
    }
    // Nothing that matched can be reached. Returning a covered view instead of nothing lets tap
    // tell "covered" from "not there" and wait for the cover to go.
    return !exact.empty() ? exact.front() : !containing.empty() ? containing.front() : nullptr;
}

std::shared_ptr<View> ScriptedFinger::findTarget(const ScriptCommand& command, const Finger& finger) const {
    switch (command.target) {
        case ScriptCommand::Target::Tag:
            return finger.finder().findByTag(command.tag);
        case ScriptCommand::Target::ClassName:
            return finger.finder().findByClassName(command.text);
        case ScriptCommand::Target::Text:
            break;
    }
    return findText(finger, command.text);
}

// Finds what the line names, then moves from a caption to the control it stands for. The move is
// made when the view does not answer a tap, and also for a field label that does, unless the label
// is itself a control. With no such control the view stays the target and the tap is tried on it.
std::shared_ptr<View> ScriptedFinger::tapTarget(const ScriptCommand& command, const Finger& finger) const {
    auto view = findTarget(command, finger);
    // A caption under an icon button, or a form field's label, names a button: a person taps that.
    if (view && (!finger.answersTap(view) ||
                 (scriptedFingerIsFieldLabel(*view) && !dynamic_cast<const Control*>(view.get())))) {
        if (auto captioned = scriptedFingerCaptionedControl(view)) {
            view = std::move(captioned);
        }
    }
    return view;
}

ScriptedFinger::Outcome ScriptedFinger::tap(const ScriptCommand& command, Finger& finger) {
    const auto view = tapTarget(command, finger);
    if (!view) {
        return {Outcome::Kind::Failed, fmt::format("{} does not show", scriptedFingerTargetName(command)),
                true};
    }
    // A missing target fails at once, while a covered one gets up to longestCover seconds for
    // whatever lies over it to go away.
    if (!finger.finder().reachable(view)) {
        return tapOnceUncovered(command);
    }
    return tapUncovered(command, finger, view);
}

ScriptedFinger::Outcome ScriptedFinger::tapUncovered(const ScriptCommand& command, Finger& finger,
                                                     const std::shared_ptr<View>& view) {
    if (!finger.tap(view)) {
        return {Outcome::Kind::Failed,
                fmt::format("{} does not answer a tap", scriptedFingerTargetName(command)), false};
    }
    return {};
}

// Repeats the search at each poll, because the target may have been replaced by another view in
// the meantime. A target that disappears ends the wait at once with a failure. The command is
// captured by copy, since the caller's one is gone by the time the timer fires.
ScriptedFinger::Outcome ScriptedFinger::tapOnceUncovered(const ScriptCommand& command) {
    return lookAgainUntil(
        options_.longestCover,
        [this, command](Finger& finger) -> std::optional<Outcome> {
            const auto view = tapTarget(command, finger);
            if (!view) {
                return Outcome{Outcome::Kind::Failed,
                               fmt::format("{} does not show", scriptedFingerTargetName(command)), true};
            }
            if (finger.finder().reachable(view)) {
                return tapUncovered(command, finger, view);
            }
            return std::nullopt;
        },
        {Outcome::Kind::Failed,
         fmt::format("{} shows, but something covers it", scriptedFingerTargetName(command)), true});
}

ScriptedFinger::Outcome ScriptedFinger::focus(const ScriptCommand& command, Finger& finger) {
    // An input shows its text, or its placeholder while empty; a screen may draw the placeholder as a label
    // of its own inside the input or over it, and a finger on that label lands in the input.
    std::shared_ptr<View> input;
    for (const auto& view : finger.finder().seenViews()) {
        // Inputs are tried first and by their whole text, because findText might settle on another
        // view that shows the same words, such as a button.
        if (dynamic_cast<TextInput*>(view.get()) && view->displayedText() == command.text) {
            input = view;
            break;
        }
    }
    if (!input) {
        if (const auto shown = findText(finger, command.text)) {
            input = scriptedFingerInputUnder(*finger.finder().window(), shown);
        }
    }
    if (!input) {
        return {Outcome::Kind::Failed, fmt::format("no input shows \"{}\"", command.text), true};
    }
    if (!finger.tap(input)) {
        return {Outcome::Kind::Failed, fmt::format("the input \"{}\" does not take the focus", command.text),
                false};
    }
    return {};
}

// Takes the view the line names as it is, without tapTarget's move from a caption to its control,
// and then looks for the input at or under it.
ScriptedFinger::Outcome ScriptedFinger::clear(const ScriptCommand& command, Finger& finger) {
    const auto shown = findTarget(command, finger);
    if (!shown) {
        return {Outcome::Kind::Failed, fmt::format("{} does not show", scriptedFingerTargetName(command)),
                true};
    }
    const auto input = dynamic_cast<TextInput*>(shown.get())
                           ? shown
                           : scriptedFingerInputUnder(*finger.finder().window(), shown);
    if (!input) {
        return {Outcome::Kind::Failed, fmt::format("{} is in no input", scriptedFingerTargetName(command)),
                true};
    }
    if (!finger.clear(input)) {
        return {Outcome::Kind::Failed,
                fmt::format("the input at {} cannot be emptied", scriptedFingerTargetName(command)), false};
    }
    return {};
}

ScriptedFinger::Outcome ScriptedFinger::swipe(const ScriptCommand& command, Finger& finger) {
    // Wheels come before views. Once a row has this title, the swipe either turns its wheel or
    // fails; it does not go on to a view with the same text.
    if (const auto wheel = scriptedFingerWheelShowing(finger.finder(), command.text)) {
        // A wheel's rows are drawn, not views: the finger turns the wheel the row lies on by one row.
        if (command.direction != SwipeDirection::Up && command.direction != SwipeDirection::Down) {
            return {Outcome::Kind::Failed, "a wheel turns up or down", false};
        }
        wheel->picker->turnWheel(wheel->wheel, command.direction == SwipeDirection::Up ? 1 : -1);
        return {};
    }
    std::shared_ptr<View> view;
    if (command.text.empty()) {
        // A swipe across the middle of the screen.
        const auto& window = finger.finder().window();
        window->layoutIfNeeded();
        // Gives nothing when no view takes the point, which is then reported as having nothing to
        // swipe.
        view = window->hitTest(window->bounds().center());
    } else {
        view = findText(finger, command.text);
    }
    if (!view) {
        return {Outcome::Kind::Failed,
                command.text.empty() ? std::string("nothing shows to swipe")
                                     : fmt::format("\"{}\" does not show", command.text),
                true};
    }
    // A table row swiped to the left reveals its buttons, to be tapped by their titles; else what takes a
    // quick swipe, else what scrolls that way, else what follows a finger dragged that way.
    std::optional<std::vector<std::string>> rowActions;
    if (command.direction == SwipeDirection::Left && !command.text.empty()) {
        rowActions = finger.swipeRowOpen(view);
        // An empty list still goes on to the gestures below and changes nothing but the message if
        // they fail too. Actions that were revealed end the command here.
        if (rowActions && !rowActions->empty()) {
            return {};
        }
    }
    // The three are tried in this order and the first that succeeds stops the chain, so one line
    // makes one movement.
    if (!finger.swipe(view, command.direction) && !finger.scroll(view, command.direction) &&
        !finger.drag(view, command.direction)) {
        return {Outcome::Kind::Failed,
                rowActions ? fmt::format("the row of \"{}\" offers no actions", command.text)
                           : std::string("nothing there moves that way"),
                false};
    }
    return {};
}

// Presses now and lets go from a timer, so the run loop keeps turning while the finger is down. A
// gesture recognizer on the view is tried first, then the view held as a button, then the control
// it captions.
ScriptedFinger::Outcome ScriptedFinger::longPress(const ScriptCommand& command, Finger& finger) {
    auto view = findText(finger, command.text);
    if (!view) {
        return {Outcome::Kind::Failed, fmt::format("\"{}\" does not show", command.text), true};
    }
    if (const auto recognizer = finger.pressDown(view)) {
        resumeAfter(command.seconds, [recognizer] { recognizer->simulatePressUp(); });
        return {Outcome::Kind::Waiting, {}, false};
    }
    // A button held down for as long as the press lasts (hold to talk), or the one its caption names.
    auto held = finger.holdDown(view);
    if (!held) {
        if (const auto captioned = scriptedFingerCaptionedControl(view)) {
            held = finger.holdDown(captioned);
        }
    }
    if (!held) {
        return {Outcome::Kind::Failed, fmt::format("\"{}\" does not answer a long press", command.text),
                false};
    }
    // held ends with this function, so the callback carries its own copy of the touch; mutable
    // lets it call lift on that copy.
    resumeAfter(command.seconds, [touch = *held]() mutable { touch.lift(); });
    return {Outcome::Kind::Waiting, {}, false};
}

// Tries three ways in order: a reachable button whose image name starts with a configured prefix,
// the edge swipe, and dismissing a presented screen. The first way that applies decides the
// result, so a back button that does not answer is a failure and the edge swipe is not tried.
ScriptedFinger::Outcome ScriptedFinger::back(Finger& finger) {
    if (!options_.backImagePrefixes.empty()) {
        for (const auto& view : finger.finder().visibleViews()) {
            const auto* button = dynamic_cast<const Button*>(view.get());
            const auto image = button ? button->currentImage() : nullptr;
            if (!image || !finger.finder().reachable(view)) {
                continue;
            }
            for (const auto& prefix : options_.backImagePrefixes) {
                if (image->name().starts_with(prefix)) {
                    return finger.tap(view)
                               ? Outcome{}
                               : Outcome{Outcome::Kind::Failed, "the back button does not answer", false};
                }
            }
        }
    }
    // No back button: the edge swipe, which the innermost stack over the last presented screen takes when it
    // has a screen to go back to (and which that stack's screens may refuse), else a dismissal.
    if (finger.stackGoingBack()) {
        return finger.swipeBack() ? Outcome{}
                                  : Outcome{Outcome::Kind::Failed, "the screen refuses to go back", false};
    }
    const auto& window = finger.finder().window();
    const auto shown = window ? window->shownScreens() : std::vector<std::shared_ptr<ViewController>>{};
    for (auto screen = shown.rbegin(); screen != shown.rend(); ++screen) {
        // Goes from the last shown screen towards the first and leaves the first out. With screens
        // A, B and C, C is checked, then B, and A is never dismissed.
        if (screen + 1 != shown.rend() && (*screen)->presentingViewController()) {
            (*screen)->dismissViewController(true);
            return {};
        }
    }
    return {Outcome::Kind::Failed, "there is nothing to go back from", true};
}

// Looks once right away, so a text that already shows ends the command in the same turn without a
// timer. With 0 seconds there is still one more look, a pollInterval later, before it fails.
ScriptedFinger::Outcome ScriptedFinger::waitFor(const ScriptCommand& command) {
    {
        const Finger finger(Window::keyWindow());
        if (findText(finger, command.text)) {
            return {};
        }
    }
    // Copied because the callback outlives the command it came from.
    const std::string text = command.text;
    return lookAgainUntil(
        command.seconds,
        [this, text](Finger& finger) -> std::optional<Outcome> {
            return findText(finger, text) ? std::optional<Outcome>(Outcome{}) : std::nullopt;
        },
        {Outcome::Kind::Failed, fmt::format("\"{}\" did not show within {:g} s", text, command.seconds), true});
}

// Polls until `look` gives an outcome or time runs out, and then resumes the script with that
// outcome or with `late`. The caller passes on the Waiting returned here. With 1 second and a
// pollInterval of 0.3, looks come at about 0.3, 0.6, 0.9 and 1.2 seconds, and the last one may
// still succeed.
ScriptedFinger::Outcome ScriptedFinger::lookAgainUntil(double seconds,
                                                       std::function<std::optional<Outcome>(Finger&)> look,
                                                       Outcome late) {
    const double deadline = os::now() + seconds;
    timer_ = os::Timer::scheduled(
        options_.pollInterval, true,
        [this, deadline, look = std::move(look), late = std::move(late)](os::Timer& timer) {
            // Built anew at each poll, since another window may have become key since the last
            // one.
            Finger finger(Window::keyWindow());
            std::optional<Outcome> outcome;
            // A failing text goes before the look, so an error on screen ends the wait early even
            // if the awaited view shows as well.
            if (auto problem = failingTextShown(finger)) {
                outcome = Outcome{Outcome::Kind::Failed, std::move(*problem), false};
            } else {
                outcome = look(finger);
            }
            // Checked after the look, so a result found on the last poll counts although the
            // deadline has passed.
            if (!outcome && os::now() >= deadline) {
                outcome = late;
            }
            if (outcome) {
                // Stopped before resume, so that this repeating timer cannot fire again for a
                // command that is already settled.
                timer.invalidate();
                resume(*outcome);
            }
        });
    return {Outcome::Kind::Waiting, {}, false};
}

// Matches by containment, so an entry "failed" catches "Login failed", and the problem quotes the
// whole text shown. With no entries the screen is not searched at all.
std::optional<std::string> ScriptedFinger::failingTextShown(const Finger& finger) const {
    if (options_.failingTexts.empty()) {
        return std::nullopt;
    }
    for (const auto& shown : finger.finder().seenTexts()) {
        for (const auto& failing : options_.failingTexts) {
            if (shown.find(failing) != std::string::npos) {
                return fmt::format("the screen says \"{}\"", shown);
            }
        }
    }
    return std::nullopt;
}

}  // namespace ui
