#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace lumesca::test {

// A screen that answers every gesture a person can make, noting each in `events`; the driver's and the
// scripted finger's tests share it.
class GestureScreen : public ui::ViewController {
  public:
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
        swipe->addTarget(nullptr, [this](ui::GestureRecognizer&) { events.push_back("swipe"); });
        card->addGestureRecognizer(swipe);
        auto press = ui::make<ui::LongPressGestureRecognizer>();
        press->addTarget(nullptr, [this](ui::GestureRecognizer& r) {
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
    }
    void motionEnded(ui::MotionType) override { events.push_back("shake"); }

    std::shared_ptr<ui::View> card;
    std::vector<std::string> events;
};

}  // namespace lumesca::test
