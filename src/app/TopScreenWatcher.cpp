/*
 * Compares the key window's top screen with the one last told, at the start and on a repeating
 * timer, and calls the listeners when they differ.
 */
#include "TopScreenWatcher.h"

#include "platform/os/Timer.h"
#include "platform/ui/Window.h"

namespace lumesca::app {

// The timer's task holds a bare `this`, so it must be invalidated before the object goes.
TopScreenWatcher::~TopScreenWatcher() {
    stop();
}

void TopScreenWatcher::start() {
    check();
    timer_ = os::Timer::scheduled(kCheckInterval, true, [this](os::Timer&) { check(); });
}

void TopScreenWatcher::stop() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

std::shared_ptr<ui::ViewController> TopScreenWatcher::topScreen(const ui::Window& window) {
    const auto shown = window.shownScreens();
    return shown.empty() ? nullptr : shown.back();
}

void TopScreenWatcher::check() {
    const auto window = ui::Window::keyWindow();
    if (!window) {
        return;
    }
    const auto top = topScreen(*window);
    // An empty or expired weak pointer equals a null `top`, so without toldOnce_ a first look at a
    // window with no screen would go untold.
    if (toldOnce_ && top == shown_.lock()) {
        return;
    }
    toldOnce_ = true;
    shown_ = top;
    window->layoutIfNeeded();
    for (const auto& listener : listeners_) {
        listener(*window, top.get());
    }
}

}  // namespace lumesca::app
