/*
 * Builds a screen whose one card carries five gesture recognizers, and turns what they report into
 * words a test can compare. viewDidLoad() makes the card and hooks up the handlers, so `card` is
 * null until the view has loaded. The handlers append to `events` in the order they run, and the
 * drag handler also writes `dragged`. The pan recognizer has `upOrDownOnly` as its delegate, while
 * a shake arrives through motionEnded() and does not involve the card.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace lumesca::test {

// A screen that answers every gesture a person can make, noting each in `events`; the driver's and the
// scripted finger's tests share it. Its card follows a finger dragged up or down, not sideways.
class GestureScreen : public ui::ViewController {
  public:
    class UpOrDownOnly : public ui::GestureRecognizerDelegate {
      public:
        bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override {
            // The cast is unchecked, so this delegate may only be given to pan recognizers.
            const ui::Point moved = static_cast<ui::PanGestureRecognizer&>(recognizer).translationInView();
            // Strictly greater, so an exact diagonal is refused: (3, -8) may begin since 8 > 3,
            // while (5, 5) and (8, 3) may not.
            return std::abs(moved.y) > std::abs(moved.x);
        }
    };

    void viewDidLoad() override {
        card = ui::make<ui::View>(ui::Rect{20, 100, 200, 100});
        card->setTag(5);
        card->setAccessibilityIdentifier("card");
        auto caption = ui::make<ui::Label>(ui::Rect{10, 10, 100, 20});
        caption->setText("作业");
        caption->setAccessibilityIdentifier("caption");
        card->addSubview(caption);
        view()->addSubview(card);

        auto swipe = ui::make<ui::SwipeGestureRecognizer>();
        swipe->setDirection(ui::SwipeDirection::Left);
        // The handlers hold a bare `this`, so they must not run after the screen is gone.
        swipe->addTarget(nullptr, [this](ui::GestureRecognizer&) { events.push_back("swipe"); });
        card->addGestureRecognizer(swipe);
        auto press = ui::make<ui::LongPressGestureRecognizer>();
        press->addTarget(nullptr, [this](ui::GestureRecognizer& r) {
            // A state other than Began is noted as "release".
            events.push_back(r.state() == ui::GestureState::Began ? "press" : "release");
        });
        card->addGestureRecognizer(press);
        auto pinch = ui::make<ui::PinchGestureRecognizer>();
        pinch->addTarget(nullptr, [this](ui::GestureRecognizer& r) {
            if (r.state() == ui::GestureState::Ended) {
                events.push_back("pinch");
            }
        });
        card->addGestureRecognizer(pinch);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(nullptr, [this](ui::GestureRecognizer&) { events.push_back("tap"); });
        card->addGestureRecognizer(tap);
        auto pan = ui::make<ui::PanGestureRecognizer>();
        pan->setDelegate(upOrDownOnly);
        pan->addTarget(nullptr, [this](ui::GestureRecognizer& r) {
            // Stored before the state is checked, so `dragged` already holds the final distance
            // when "drag" is noted.
            dragged = static_cast<ui::PanGestureRecognizer&>(r).translationInView();
            if (r.state() == ui::GestureState::Ended) {
                events.push_back("drag");
            }
        });
        card->addGestureRecognizer(pan);
    }
    void motionEnded(ui::MotionType) override { events.push_back("shake"); }

    std::shared_ptr<ui::View> card;
    std::vector<std::string> events;
    // How far the last drag on the card had moved at its last report.
    ui::Point dragged;
    std::shared_ptr<UpOrDownOnly> upOrDownOnly = std::make_shared<UpOrDownOnly>();
};

}  // namespace lumesca::test
