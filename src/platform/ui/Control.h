#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionKind.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/View.h"

namespace ui {

// A view that reports touches and value changes to target-actions. Fingers come from the test driver
// through touchDown / touchMoved / touchUp, which produce the events a person's touch produces: down,
// drag enter and exit when crossing the edge, drag inside or outside, and up inside or outside.
class Control : public View {
  public:
    using Action = std::function<void(Control& sender)>;

    using View::View;

    // `target` identifies the action for removeTarget; it is not retained.
    void addTarget(const void* target, ControlEvent events, Action action) {
        addTargetOfKind(target, events, functionActionKind(action), std::move(action));
    }
    void addAction(ControlEvent events, Action action) { addTarget(nullptr, events, std::move(action)); }
    // Binds a member function of an object held weakly: the call is skipped once the object is gone.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(Control&), ControlEvent events) {
        addTargetOfKind(target.get(), events, memberActionKind(method),
                        [weak = std::weak_ptr<T>(target), method](Control& sender) {
                            if (auto strong = weak.lock()) {
                                ((*strong).*method)(sender);
                            }
                        });
    }
    // Removes `target`'s actions for these events (every target's when `target` is null).
    void removeTarget(const void* target, ControlEvent events = ControlEvent::AllEvents);
    bool hasActions(ControlEvent events) const;
    // The first action `target` registered for any of these events, or null: what a helper that attached
    // its own action reads back.
    std::shared_ptr<const Action> actionFor(const void* target, ControlEvent events) const;
    void sendActionsForControlEvents(ControlEvent events);
    // What the actions for these events do, one entry per distinct piece of code, sorted: two controls
    // with the same kinds act alike (on their own data), two with different kinds do different things.
    std::vector<std::string> actionKinds(ControlEvent events) const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    ControlState state() const;

    // Where the content sits within the bounds: centred both ways unless set.
    ControlContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ControlContentHorizontalAlignment alignment);
    ControlContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ControlContentVerticalAlignment alignment);

    // A finger on the control, in its own coordinates.
    void touchDown(Point location);
    void touchMoved(Point location);
    void touchUp(Point location);
    void touchCancelled();
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

  protected:
    // Called whenever enabled, selected or highlighted changes.
    virtual void stateDidChange() {}
    // Tracking hooks for controls with values (switches, sliders).
    virtual void beginTracking(Point) {}
    virtual void continueTracking(Point) {}
    virtual void endTracking(Point, bool /*inside*/) {}

  private:
    void addTargetOfKind(const void* target, ControlEvent events, std::string kind, Action action);

    struct Target {
        const void* target;
        ControlEvent events;
        std::shared_ptr<Action> action;
        std::string kind;
    };

    std::vector<Target> targets_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ControlContentHorizontalAlignment horizontalAlignment_ = ControlContentHorizontalAlignment::Center;
    ControlContentVerticalAlignment verticalAlignment_ = ControlContentVerticalAlignment::Center;
};

}  // namespace ui
