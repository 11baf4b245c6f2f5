#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionKind.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Object.h"

namespace ui {

class GestureRecognizer;
class View;

// Optional questions a recognizer asks before it starts.
class GestureRecognizerDelegate {
  public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
};

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Turns a person's touches on its view into calls of its actions. The touches come from the test driver
// through the subclasses' simulate operations; a gesture starts only where the view is reachable, the
// recognizer enabled, and both the view and the delegate agree.
class GestureRecognizer : public Object {
  public:
    using Action = std::function<void(GestureRecognizer&)>;

    // `target` identifies the action for removeTarget; it is not retained.
    void addTarget(const void* target, Action action) {
        addTargetOfKind(target, functionActionKind(action), std::move(action));
    }
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(GestureRecognizer&)) {
        addTargetOfKind(target.get(), memberActionKind(method),
                        [weak = std::weak_ptr<T>(target), method](GestureRecognizer& recognizer) {
                            if (auto strong = weak.lock()) {
                                ((*strong).*method)(recognizer);
                            }
                        });
    }
    void removeTarget(const void* target);
    bool hasActions() const { return !targets_.empty(); }
    // What the actions do, as Control::actionKinds tells.
    std::vector<std::string> actionKinds() const;

    std::shared_ptr<View> view() const { return view_.lock(); }
    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }

    // Where the touch is, in `view`'s coordinates (the recognizer's view when null).
    Point locationInView(const View* view) const;

  protected:
    // Whether the gesture may start now (recognizer, view and delegate agree).
    bool mayBegin();
    // Sets the state and calls every action.
    void fire(GestureState state);
    void setLocation(Point locationInOwnView) { location_ = locationInOwnView; }
    void setState(GestureState state) { state_ = state; }

  private:
    friend class View;
    void addTargetOfKind(const void* target, std::string kind, Action action);
    void attach(const std::shared_ptr<View>& view) { view_ = view; }

    struct Target {
        const void* target;
        std::shared_ptr<Action> action;
        std::string kind;
    };

    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<Target> targets_;
    GestureState state_ = GestureState::Possible;
    Point location_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

}  // namespace ui
