/*
 * Keeps one process-wide key window and, in each window, the root controller's view, the first
 * responder and the views held in front. Key window, first responder and front views are weak
 * references; the root controller is owned. A root set before the window is shown gets its
 * appearance calls from makeKeyAndVisible, one set afterwards from setRootViewController.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"

namespace ui {
namespace {

std::weak_ptr<Window>& keyWindowSlot() {
    // Weak, so being key does not keep a window alive; once the key window dies keyWindow() is
    // null until another is made key.
    static std::weak_ptr<Window> slot;
    return slot;
}

}  // namespace

std::shared_ptr<Window> Window::keyWindow() {
    return keyWindowSlot().lock();
}

void Window::makeKeyWindow() {
    keyWindowSlot() = selfAs(this);
}

bool Window::isKeyWindow() const {
    return keyWindowSlot().lock().get() == this;
}

void Window::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
    if (visible_) {
        return;
    }
    // Set before the transition, so controller code run by it already finds the window visible; a
    // second call returns above and sends no second appearance.
    visible_ = true;
    if (root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) {
        return;
    }
    if (const auto old = root_) {
        if (visible_) {
            old->beginAppearanceTransition(false, false);
        }
        if (auto oldView = old->viewIfLoaded()) {
            oldView->removeFromSuperview();
        }
        // The root is dropped between the two halves of the transition, so the old controller ends
        // its disappearance with its view gone and no longer root; `old` keeps it alive until
        // then.
        root_.reset();
        if (visible_) {
            old->endAppearanceTransition();
        }
    }
    root_ = std::move(controller);
    if (!root_) {
        return;
    }
    const auto rootView = root_->view();
    rootView->setFrame(bounds());
    // Index 0 puts the root's view beneath whatever already lies on the window.
    insertSubview(rootView, 0);
    if (visible_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

std::shared_ptr<ViewController> Window::topViewController() const {
    auto top = root_;
    while (top) {
        auto presented = top->presentedViewController();
        if (!presented) {
            break;
        }
        top = presented;
    }
    return top;
}

std::vector<std::shared_ptr<ViewController>> Window::shownScreens() const {
    std::vector<std::shared_ptr<ViewController>> shown;
    // A presented screen is followed before a shown child. If root R presents nothing but its
    // child C presents P, this gives R, C, P, while topViewController stops at R.
    for (auto screen = root_; screen;) {
        shown.push_back(screen);
        auto presented = screen->presentedViewController();
        screen = presented ? std::move(presented) : screen->shownChildScreen();
    }
    return shown;
}

void Window::addSubviewInFront(const std::shared_ptr<View>& view) {
    if (!view) {
        return;
    }
    // Dead entries go, and a view added again moves to the end, as the list's order is the
    // stacking order.
    std::erase_if(inFront_, [&view](const std::weak_ptr<View>& kept) {
        const auto front = kept.lock();
        return !front || front == view;
    });
    // Recorded before it is added, so that didAddSubview recognises it and leaves it on top.
    inFront_.push_back(view);
    addSubview(view);
}

void Window::didAddSubview(View& subview) {
    const auto isSubview = [&subview](const std::weak_ptr<View>& kept) {
        return kept.lock().get() == &subview;
    };
    // One kept in front was just laid last, over the others.
    if (std::any_of(inFront_.begin(), inFront_.end(), isSubview)) {
        return;
    }
    // Raised oldest first, which keeps their order: with A and B in front, adding C ends as C, A,
    // B. One that has left this window is skipped.
    for (const auto& kept : inFront_) {
        if (const auto front = kept.lock(); front && front->superview().get() == this) {
            bringSubviewToFront(front);
        }
    }
}

void Window::coverFocusedInput(const View& cover) {
    const auto responder = firstResponder();
    const auto input = std::dynamic_pointer_cast<View>(responder);
    if (!input || !std::dynamic_pointer_cast<TextInput>(responder) || input->isDescendantOf(cover)) {
        return;
    }
    // The covered input's consent does not count: a person cannot go on typing into it.
    if (!responder->resignFirstResponder()) {
        clearFirstResponder();
    }
}

void Window::clearFirstResponder() {
    const auto responder = firstResponder();
    // Cleared before the notice, so the responder finds the focus already gone; the local pointer
    // keeps it alive for the call.
    firstResponder_.reset();
    if (responder) {
        responder->didResignFirstResponder();
    }
}

}  // namespace ui
