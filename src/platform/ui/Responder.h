#pragma once

#include <memory>

#include "platform/ui/Object.h"

namespace ui {

class Window;

enum class MotionType { Shake };

// An object in the responder chain (views, controllers): first responder status and motion events.
// A window keeps its first responder; only a responder inside a window can become one.
class Responder : public Object {
  public:
    // Views pass to their controller or superview; controllers to their view's superview.
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }
    // The window this responder lives in, if any.
    virtual std::shared_ptr<Window> responderWindow() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Takes first responder status from the window's current one, which must agree to resign.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // Unhandled motions travel up the chain.
    virtual void motionBegan(MotionType motion);
    virtual void motionEnded(MotionType motion);
    virtual void motionCancelled(MotionType motion);

  protected:
    // Called after the status changed (text inputs show and hide the keyboard here).
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

    friend class Window;
};

}  // namespace ui
