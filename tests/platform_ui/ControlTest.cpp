/*
 * Sends simulated touches and gestures to controls, buttons and gesture recognizers and checks
 * what their targets are told. Control tests call the touch methods directly or hold a Finger on a
 * button in a driven window, then compare the names gathered by EventLog with an exact sequence.
 * Gesture tests attach a recognizer to a view, call its simulate methods and collect states,
 * scales or translations in lists. Long presses also depend on the fixture's advance(), so the
 * time that passes between press and release decides their outcome.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

using ControlTest = lumesca::test::UiFixture;

// Turns control events into short names in the order they arrive, so a whole touch can be compared
// with one list. The actions added by watch capture this, so the log must stay where it is and be
// alive whenever the control reports something.
struct EventLog {
    std::vector<std::string> events;
    void watch(ui::Control& control) {
        const std::pair<ui::ControlEvent, const char*> names[] = {
            {ui::ControlEvent::TouchDown, "down"},
            {ui::ControlEvent::TouchDragEnter, "enter"},
            {ui::ControlEvent::TouchDragExit, "exit"},
            {ui::ControlEvent::TouchDragInside, "inside"},
            {ui::ControlEvent::TouchDragOutside, "outside"},
            {ui::ControlEvent::TouchUpInside, "up-inside"},
            {ui::ControlEvent::TouchUpOutside, "up-outside"},
            {ui::ControlEvent::TouchCancel, "cancel"}};
        for (const auto& [event, name] : names) {
            // Each action owns a copy of its name through the init capture, while the list is
            // reached through this.
            control.addAction(event,
                              [this, name = std::string(name)](ui::Control&) { events.push_back(name); });
        }
    }
};

// The control spans x 0 to 100, so 150 and 160 are off it and 50 is on it. Crossing an edge adds a
// pair: "exit" then "outside" on the way out, "enter" then "inside" on the way back.
TEST_F(ControlTest, ADragOutAndBackReportsExitThenEnterAndEndsInside) {
    auto control = ui::make<ui::Control>(ui::Rect{0, 0, 100, 40});
    EventLog log;
    log.watch(*control);
    control->touchDown({50, 20});
    EXPECT_TRUE(control->isHighlighted());
    control->touchMoved({150, 20});
    EXPECT_FALSE(control->isHighlighted());
    // A second move that stays off the control adds another "outside" but no second "exit", since
    // the edge is not crossed again.
    control->touchMoved({160, 20});
    control->touchMoved({50, 20});
    control->touchUp({50, 20});
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "exit", "outside", "outside", "enter", "inside",
                                                    "up-inside"}));
    EXPECT_FALSE(control->isTracking());
}

// The control is 40 high, so y = 90 leaves it through the bottom while x stays within its width.
TEST_F(ControlTest, ReleasingOutsideReportsUpOutside) {
    auto control = ui::make<ui::Control>(ui::Rect{0, 0, 100, 40});
    EventLog log;
    log.watch(*control);
    control->touchDown({50, 20});
    control->touchMoved({50, 90});
    control->touchUp({50, 90});
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "exit", "outside", "up-outside"}));
}

// Runs through the four combinations of movedOff and taken. A cancel replaces the final "up" event
// wherever the finger is, so "moved off and taken" ends in "cancel" and not in "up-outside".
TEST_F(ControlTest, AHeldFingerEndsWhereItIsLiftedOrWithACancelWhenTheSystemTakesIt) {
    struct Case {
        const char* name;
        bool movedOff;
        bool taken;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"lifted on it", false, false, {"down", "up-inside"}},
        {"moved off and lifted", true, false, {"down", "exit", "outside", "up-outside"}},
        {"taken by the system", false, true, {"down", "cancel"}},
        {"moved off and taken", true, true, {"down", "exit", "outside", "cancel"}},
    };
    const auto screen = ui::make<ui::ViewController>();
    lumesca::test::UiDriver driver(screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto button = ui::make<ui::Button>(ui::Rect{20, 100, 100, 40});
        screen->view()->addSubview(button);
        EventLog log;
        log.watch(*button);
        ui::Finger finger(driver.window());
        auto held = finger.holdDown(button);
        // Has to be an ASSERT, because held is dereferenced in the lines that follow.
        ASSERT_TRUE(held);
        EXPECT_TRUE(button->isTracking());
        if (c.movedOff) {
            held->moveOff();
        }
        // Either ending must leave the button neither tracking nor highlighted, which is checked
        // below for all four cases.
        c.taken ? held->cancel() : held->lift();
        EXPECT_EQ(log.events, c.events);
        EXPECT_FALSE(button->isTracking());
        EXPECT_FALSE(button->isHighlighted());
        // The screen and driver serve all cases and every button has the same frame, so this one
        // must leave before the next is added, or two buttons would lie on the same spot.
        button->removeFromSuperview();
    }
}

// The actions are registered before the control is disabled, so an empty log means the events were
// held back, not that nobody was listening.
TEST_F(ControlTest, DisabledControlsReportNothing) {
    auto control = ui::make<ui::Control>(ui::Rect{0, 0, 100, 40});
    EventLog log;
    log.watch(*control);
    control->setEnabled(false);
    control->touchDown({50, 20});
    control->touchUp({50, 20});
    EXPECT_TRUE(log.events.empty());
}

// Targets are told apart by address: recorder and tapper serve only as keys and their values are
// never read, while a and b count the calls.
TEST_F(ControlTest, RemovingATargetsEventsLeavesItsOtherEventsAndOtherTargets) {
    auto control = ui::make<ui::Control>(ui::Rect{0, 0, 100, 40});
    int recorder = 0, tapper = 0;
    int a = 0, b = 0;
    control->addTarget(&recorder, ui::ControlEvent::TouchDown | ui::ControlEvent::TouchDragExit,
                       [&](ui::Control&) { ++a; });
    control->addTarget(&recorder, ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++a; });
    control->addTarget(&tapper, ui::ControlEvent::TouchDown, [&](ui::Control&) { ++b; });
    // This mask matches the recorder's first registration in full. The touch down then reaches
    // only the tapper (b = 1) and the touch up reaches the recorder's remaining action (a = 1).
    control->removeTarget(&recorder, ui::ControlEvent::TouchDown | ui::ControlEvent::TouchDragExit);
    control->touchDown({1, 1});
    control->touchUp({1, 1});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(control->hasActions(ui::ControlEvent::TouchDragExit));

    // What is left can be read back per target, and only for the events it still answers.
    ASSERT_NE(control->actionFor(&recorder, ui::ControlEvent::TouchUpInside), nullptr);
    EXPECT_EQ(control->actionFor(&recorder, ui::ControlEvent::TouchDown), nullptr);
    // The address of a was never registered as a target, so even the mask for all events finds
    // nothing.
    EXPECT_EQ(control->actionFor(&a, ui::ControlEvent::AllEvents), nullptr);
    (*control->actionFor(&tapper, ui::ControlEvent::TouchDown))(*control);
    // Calling the action that was looked up runs the tapper's lambda without a touch, taking b
    // from 1 to 2.
    EXPECT_EQ(b, 2);
}

struct Screen : std::enable_shared_from_this<Screen> {
    int taps = 0;
    void onTap(ui::Control&) { ++taps; }
};

TEST_F(ControlTest, MemberTargetsAreHeldWeakly) {
    auto button = ui::make<ui::Button>(ui::Rect{0, 0, 10, 10});
    auto screen = std::make_shared<Screen>();
    std::weak_ptr<Screen> watch = screen;
    button->addTarget(screen, &Screen::onTap, ui::ControlEvent::TouchUpInside);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(screen->taps, 1);
    // Drops the only strong reference the test holds. If the button kept one of its own, watch
    // would not expire.
    screen.reset();
    EXPECT_TRUE(watch.expired());
    // The target is gone and there is no counter left to read, so what matters here is that
    // sending to it still returns normally.
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

// A value set without a state is the normal one, and it shows in each state that has no value of
// its own.
TEST_F(ControlTest, ButtonStatesFallBackToNormal) {
    auto button = ui::make<ui::Button>(ui::Rect{0, 0, 100, 40});
    button->setTitle("发送");
    button->setTitleColor(ui::Color::white());
    button->setTitleColor(ui::Color::white(1, 0.5), ui::ControlState::Highlighted);
    button->setImage(ui::Image::named("C_Select_on"), ui::ControlState::Selected);
    EXPECT_EQ(button->currentTitle(), "发送");
    // The image was set for Selected only and Normal has none, so there is nothing to fall back to
    // yet.
    EXPECT_EQ(button->currentImage(), nullptr);
    button->setSelected(true);
    EXPECT_EQ(button->currentImage()->name(), "C_Select_on");
    EXPECT_EQ(button->currentTitle(), "发送");
    // The touch highlights a button that is already selected. The highlighted colour has to reach
    // the label as well as the getter, and the lift has to bring the normal colour back.
    button->touchDown({1, 1});
    EXPECT_EQ(button->currentTitleColor(), ui::Color::white(1, 0.5));
    EXPECT_EQ(button->titleLabel()->textColor(), ui::Color::white(1, 0.5));
    button->touchUp({1, 1});
    EXPECT_EQ(button->titleLabel()->textColor(), ui::Color::white());
    EXPECT_EQ(button->titleLabel()->text(), "发送");
    // The button is still selected, so a title for that state must replace the fallback on the
    // label at once.
    button->setTitle("已选", ui::ControlState::Selected);
    EXPECT_EQ(button->titleLabel()->text(), "已选");
    EXPECT_EQ(button->displayedText(), "已选");
}

using GestureTest = lumesca::test::UiFixture;

TEST_F(GestureTest, LongPressBeginsOnlyAfterTheMinimumDurationOnTheClock) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 50, 50});
    auto press = ui::make<ui::LongPressGestureRecognizer>();
    press->setMinimumPressDuration(0.8);
    std::vector<ui::GestureState> states;
    press->addTarget(nullptr, [&](ui::GestureRecognizer& r) { states.push_back(r.state()); });
    view->addGestureRecognizer(press);

    // 0.5 is short of the 0.8 required, so the lift reports neither Began nor Ended.
    press->simulatePressDown({10, 10});
    advance(0.5);
    press->simulatePressUp();
    EXPECT_TRUE(states.empty());

    press->simulatePressDown({10, 10});
    // Exactly the minimum is enough: Began arrives while the finger is still down, and Ended waits
    // for the lift.
    advance(0.8);
    EXPECT_EQ(states, std::vector<ui::GestureState>{ui::GestureState::Began});
    press->simulatePressUp();
    EXPECT_EQ(states, (std::vector<ui::GestureState>{ui::GestureState::Began, ui::GestureState::Ended}));
}

TEST_F(GestureTest, APressOrAPanTheSystemTakesIsCancelledAndAPressNotBegunFails) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 50, 50});
    auto press = ui::make<ui::LongPressGestureRecognizer>();
    auto pan = ui::make<ui::PanGestureRecognizer>();
    std::vector<ui::GestureState> states;
    // The casts give the braced list a single element type, as press and pan are pointers to
    // different classes.
    for (const auto& recognizer : {std::shared_ptr<ui::GestureRecognizer>(press),
                                   std::shared_ptr<ui::GestureRecognizer>(pan)}) {
        recognizer->addTarget(nullptr, [&](ui::GestureRecognizer& r) { states.push_back(r.state()); });
        view->addGestureRecognizer(recognizer);
    }

    press->simulatePressDown({10, 10});
    press->simulatePressCancelled();
    // The clock runs on after the cancel, to show that the press was dropped and is not merely
    // late.
    advance(1.0);
    EXPECT_TRUE(states.empty()) << "taken before it began: it never begins";

    press->simulatePressDown({10, 10});
    // Uses the recognizer's own duration, which this test never sets, so the check holds whatever
    // the default is.
    advance(press->minimumPressDuration());
    press->simulatePressCancelled();
    // A lift that follows the cancel must add nothing, so the list stops at Cancelled without an
    // Ended.
    press->simulatePressUp();
    EXPECT_EQ(states, (std::vector<ui::GestureState>{ui::GestureState::Began, ui::GestureState::Cancelled}));

    // Both recognizers write to the same list, so the press's states have to go before the pan is
    // checked.
    states.clear();
    pan->simulatePanBegan({0, 0}, {10, 0});
    pan->simulatePanCancelled();
    pan->simulatePanEnded();
    EXPECT_EQ(states, (std::vector<ui::GestureState>{ui::GestureState::Began, ui::GestureState::Cancelled}));
    // The last state the target saw was Cancelled, yet the recognizer itself is back at Possible
    // afterwards.
    EXPECT_EQ(pan->state(), ui::GestureState::Possible);
}

// Answers with the current value of allow, so a test can change the delegate's mind between two
// gestures.
class Refusing : public ui::GestureRecognizerDelegate {
  public:
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return allow; }
    bool allow = false;
};

// Of the four swipes only the second gets through, so fired ends at 1. No direction is set, and
// Right is the one expected to work by default.
TEST_F(GestureTest, SwipesFireOnlyForTheirDirectionAndWhenAllowed) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 50, 50});
    auto swipe = ui::make<ui::SwipeGestureRecognizer>();
    int fired = 0;
    swipe->addTarget(nullptr, [&](ui::GestureRecognizer&) { ++fired; });
    view->addGestureRecognizer(swipe);
    EXPECT_FALSE(swipe->simulateSwipe(ui::SwipeDirection::Left));
    EXPECT_TRUE(swipe->simulateSwipe(ui::SwipeDirection::Right));
    auto delegate = std::make_shared<Refusing>();
    swipe->setDelegate(delegate);
    EXPECT_FALSE(swipe->simulateSwipe(ui::SwipeDirection::Right));
    delegate->allow = true;
    // The delegate now agrees, which leaves the hidden view as the reason for the swipe to fail.
    view->setHidden(true);
    EXPECT_FALSE(swipe->simulateSwipe(ui::SwipeDirection::Right));
    EXPECT_EQ(fired, 1);
}

TEST_F(GestureTest, TapsPinchesAndPansReportWhatMoved) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 50, 50});
    auto doubleTap = ui::make<ui::TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    auto pinch = ui::make<ui::PinchGestureRecognizer>();
    auto pan = ui::make<ui::PanGestureRecognizer>();
    std::vector<double> scales;
    std::vector<ui::Point> translations;
    int taps = 0;
    doubleTap->addTarget(nullptr, [&](ui::GestureRecognizer&) { ++taps; });
    // The target is handed the base class. The cast down is valid because this lambda is added to
    // the pinch recognizer alone.
    pinch->addTarget(nullptr, [&](ui::GestureRecognizer& r) {
        scales.push_back(static_cast<ui::PinchGestureRecognizer&>(r).scale());
    });
    pan->addTarget(nullptr, [&](ui::GestureRecognizer& r) {
        translations.push_back(static_cast<ui::PanGestureRecognizer&>(r).translationInView());
    });
    view->addGestureRecognizer(doubleTap);
    view->addGestureRecognizer(pinch);
    view->addGestureRecognizer(pan);
    EXPECT_FALSE(doubleTap->simulateTap({5, 5}, 1));
    EXPECT_TRUE(doubleTap->simulateTap({5, 5}, 2));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(doubleTap->locationInView(nullptr), (ui::Point{5, 5}));
    pinch->simulatePinch(2.5);
    // One simulated pinch calls the target three times: first at scale 1.0, then twice at 2.5.
    EXPECT_EQ(scales, (std::vector<double>{1.0, 2.5, 2.5}));
    pan->simulatePanBegan({0, 0});
    pan->simulatePanMoved({30, 0});
    pan->simulatePanEnded();
    // Begin, move and end each call the target once, giving three translations, and the last still
    // holds the full distance after the lift.
    EXPECT_EQ(translations.back(), (ui::Point{30, 0}));
    EXPECT_EQ(translations.size(), 3u);
}

}  // namespace
