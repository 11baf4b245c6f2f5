#include "TopScreenWatcher.h"

#include "platform/os/Timer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace lumesca::app {
namespace {

// The contained screen a container shows as all of itself (the side menu's main screen, in front of its
// menu), front-most first; a child that is only a part of its container (a page under a menu bar) leaves the
// container as the screen.
std::shared_ptr<ui::ViewController> topScreenFillingChild(const ui::ViewController& container) {
    const auto view = container.viewIfLoaded();
    if (!view || container.childViewControllers().empty()) {
        return nullptr;
    }
    const auto& layers = view->subviews();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if ((*layer)->isHidden() || (*layer)->bounds().size != view->bounds().size) {
            continue;
        }
        for (const auto& child : container.childViewControllers()) {
            if (child->viewIfLoaded() == *layer) {
                return child;
            }
        }
    }
    return nullptr;
}

}  // namespace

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
            } else {
                next = topScreenFillingChild(*screen);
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
