#include "platform/ui/HeldTouch.h"

#include "platform/ui/Control.h"

namespace ui {
namespace {

// How far below a control a finger moved off it ends: past the slack a phone gives a finger near a control.
constexpr double kHeldTouchOffDistance = 100;

}  // namespace

HeldTouch::HeldTouch(std::shared_ptr<Control> control, Point location)
    : control_(std::move(control)), location_(location) {}

void HeldTouch::moveTo(Point location) {
    location_ = location;
    control_->touchMoved(location_);
}

void HeldTouch::moveOff() {
    moveTo({location_.x, control_->bounds().maxY() + kHeldTouchOffDistance});
}

void HeldTouch::lift() {
    control_->touchUp(location_);
}

void HeldTouch::cancel() {
    control_->touchCancelled();
}

}  // namespace ui
