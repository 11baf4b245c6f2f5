#include "TopScreenWatcher.h"

#include "platform/os/Timer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace lumesca::app {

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
    auto screen = window.rootViewController();
    while (screen) {
        std::shared_ptr<ui::ViewController> next = screen->presentedViewController();
        if (!next) {
            if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(screen)) {
                next = stack->topViewController();
            } else if (const auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen)) {
                next = tabs->selectedViewController();
            }
        }
        if (!next) {
            break;
        }
        screen = std::move(next);
    }
    return screen;
}

void TopScreenWatcher::check() {
    const auto window = ui::Window::keyWindow();
    if (!window) {
        return;
    }
    const auto top = topScreen(*window);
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
