/*
 * Moves first responder status between objects, with the window recording the current holder, and
 * passes motion events along nextResponder until an override keeps them or the chain ends.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Window.h"

namespace ui {

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    const auto window = responderWindow();
    if (!window || !canBecomeFirstResponder()) {
        return false;
    }
    if (auto current = window->firstResponder()) {
        // The holder may refuse, and then the window's record stays as it was.
        if (!current->resignFirstResponder()) {
            return false;
        }
    }
    // Recorded before the hook runs, so isFirstResponder already holds inside
    // didBecomeFirstResponder.
    window->setFirstResponder(selfAs(this));
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    if (!canResignFirstResponder()) {
        return false;
    }
    if (const auto window = responderWindow()) {
        // Cleared before the hook, so didResignFirstResponder sees the status already gone.
        window->setFirstResponder(nullptr);
    }
    didResignFirstResponder();
    return true;
}

bool Responder::isFirstResponder() const {
    const auto window = responderWindow();
    return window && window->firstResponder().get() == this;
}

void Responder::motionBegan(MotionType motion) {
    if (auto next = nextResponder()) {
        next->motionBegan(motion);
    }
}

void Responder::motionEnded(MotionType motion) {
    if (auto next = nextResponder()) {
        next->motionEnded(motion);
    }
}

void Responder::motionCancelled(MotionType motion) {
    if (auto next = nextResponder()) {
        next->motionCancelled(motion);
    }
}

}  // namespace ui
