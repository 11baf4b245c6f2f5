/*
 * Keeps a stack of screens as child view controllers, the last one on top, and shows the top one's
 * view behind a bar with its title. Pushes, pops and replacements each build the new stack as a
 * list and hand it to transition, which compares it with the present children and sends the parent
 * and appearance callbacks in a set order. showTopView then brings the views in line with the
 * stack, and updateBar the bar. The edge pan ends in the same pop that code would call.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : initialRoot_(std::move(root)) {}

void NavigationController::init() {
    ViewController::init();
    popGesture_ = make<ScreenEdgePanGestureRecognizer>();
    popGesture_->addTarget(selfAs(this), &NavigationController::handlePopGesture);
    // The root joins without transition, so no operation is recorded for it. Moving it out empties
    // initialRoot_, which would otherwise keep the root alive after it left the stack.
    if (auto root = std::move(initialRoot_)) {
        addChildViewController(root);
        root->didMoveToParentViewController(this);
    }
}

void NavigationController::loadView() {
    auto root = make<View>(Screen::main().bounds());
    bar_ = make<View>(Rect{0, 20, Screen::main().width(), kBarHeight});
    bar_->setBackgroundColor(Color::white(0.97));
    barTitle_ = make<Label>(Rect{0, 0, Screen::main().width(), kBarHeight});
    barTitle_->setTextAlignment(TextAlignment::Center);
    barTitle_->setFont(Font::boldSystem(17));
    bar_->addSubview(barTitle_);
    root->addSubview(bar_);
    root->addGestureRecognizer(popGesture_);
    // The view has to be set before showTopView, which returns early while no view is loaded.
    // Screens pushed before that moment get their place here.
    setView(root);
    showTopView();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) {
        return presented;
    }
    return topViewController();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::visibleChildren() const {
    if (auto top = topViewController()) {
        return {top};
    }
    return {};
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    const auto& stack = childViewControllers();
    // Null and a controller already in the stack are ignored, without a transition or a recorded
    // operation.
    if (!controller || std::find(stack.begin(), stack.end(), controller) != stack.end()) {
        return;
    }
    auto next = stack;
    next.push_back(controller);
    transition(std::move(next), animated, Operation::Kind::Push);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    const auto& stack = childViewControllers();
    if (stack.size() < 2) {
        return nullptr;
    }
    // Held here so that the screen outlives its removal and can be returned.
    auto popped = stack.back();
    auto next = stack;
    next.pop_back();
    transition(std::move(next), animated, Operation::Kind::Pop);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
    const auto& stack = childViewControllers();
    const auto at = std::find(stack.begin(), stack.end(), controller);
    // A controller that is not in the stack, or is already on top, leaves nothing to pop.
    if (at == stack.end() || at + 1 == stack.end()) {
        return {};
    }
    // With A, B, C, D in the stack, popping to B returns C and D; at + 1 keeps B itself among
    // those that stay.
    std::vector<std::shared_ptr<ViewController>> popped(at + 1, stack.end());
    transition({stack.begin(), at + 1}, animated, Operation::Kind::PopTo);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    const auto& stack = childViewControllers();
    if (stack.size() < 2) {
        return {};
    }
    std::vector<std::shared_ptr<ViewController>> popped(stack.begin() + 1, stack.end());
    transition({stack.front()}, animated, Operation::Kind::PopToRoot);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    // transition calls methods on the entries, so nulls have to go first. An empty list is allowed
    // and empties the stack, whereas the pops leave at least one screen.
    std::erase(controllers, nullptr);
    transition(std::move(controllers), animated, Operation::Kind::SetStack);
}

// Going from A, B, C to A, D removes B and C and adds D; on screen, C is told it disappears and D
// that it appears. A is in both lists and hears nothing, and neither does B about appearance, as
// it was not on top.
void NavigationController::transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated,
                                      Operation::Kind kind) {
    operations_.push_back({kind, animated});
    const auto oldTop = topViewController();
    const auto newTop = stack.empty() ? nullptr : stack.back();
    // Appearance callbacks are sent from here only while this controller is on screen or coming
    // on; otherwise just the parents change.
    const bool onScreen = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    const auto current = childViewControllers();
    const auto contains = [](const auto& list, const auto& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };

    std::vector<std::shared_ptr<ViewController>> removed;
    std::copy_if(current.begin(), current.end(), std::back_inserter(removed),
                 [&](const auto& child) { return !contains(stack, child); });
    std::vector<std::shared_ptr<ViewController>> added;
    std::copy_if(stack.begin(), stack.end(), std::back_inserter(added),
                 [&](const auto& child) { return !contains(current, child); });

    // As in UIKit, a container announces the move to no parent itself before it removes a child,
    // and the move to a new parent after it has added one.
    for (const auto& child : removed) {
        child->willMoveToParentViewController(nullptr);
    }
    if (newTop && newTop != oldTop && isViewLoaded()) {
        newTop->view();  // loads before the outgoing screen hears it will disappear, as on the phone
    }
    const bool swap = onScreen && newTop != oldTop;
    if (swap && oldTop) {
        oldTop->beginAppearanceTransition(false, animated);
    }
    for (const auto& child : added) {
        addChildViewController(child);
    }
    // Comes after the adding, so a new screen already has its parent when it hears it will appear.
    if (swap && newTop) {
        newTop->beginAppearanceTransition(true, animated);
    }
    for (const auto& child : removed) {
        // A screen that leaves the stack takes its view along; left behind it would cover the new top.
        if (const auto shown = child->viewIfLoaded(); shown && shown->superview() == viewIfLoaded()) {
            shown->removeFromSuperview();
        }
        child->removeFromParentViewController();
    }
    // Restores the given order, which adding and removing alone may not produce: if additions go
    // to the end, going from A, B to C, B leaves B, C. It must precede showTopView, which takes
    // the last child as the top.
    setChildOrder(stack);
    showTopView();
    for (const auto& child : added) {
        child->didMoveToParentViewController(this);
    }
    // No appearance transition was begun, so none may be ended.
    if (!swap) {
        return;
    }
    // The lambda holds both screens by shared pointer, so a popped one lives until its appearance
    // transition has ended. Either can be null, when the stack was or becomes empty.
    afterTransition(animated, [oldTop, newTop] {
        if (oldTop) {
            oldTop->endAppearanceTransition();
        }
        if (newTop) {
            newTop->endAppearanceTransition();
        }
    });
}

void NavigationController::showTopView() {
    const auto container = viewIfLoaded();
    if (!container) {
        return;
    }
    const auto top = topViewController();
    for (const auto& child : childViewControllers()) {
        if (child != top) {
            // Only views standing directly in this container are taken out; a child's view placed
            // elsewhere is left alone.
            if (auto shown = child->viewIfLoaded(); shown && shown->superview() == container) {
                shown->removeFromSuperview();
            }
        }
    }
    if (top) {
        const auto shown = top->view();
        shown->setFrame(container->bounds());
        if (shown->superview() != container) {
            // Index 0 puts the screen behind the bar. It fills the whole container, so its top
            // part lies under the bar.
            container->insertSubview(shown, 0);
        }
    }
    updateBar();
}

void NavigationController::updateBar() {
    // The bar exists only once loadView has run. A hidden flag set earlier is kept in barHidden_
    // and applied then.
    if (!bar_) {
        return;
    }
    bar_->setHidden(barHidden_);
    const auto top = topViewController();
    barTitle_->setText(top ? top->title() : std::string());
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    updateBar();
}

void NavigationController::handlePopGesture(GestureRecognizer& recognizer) {
    // The pop runs once, when the pan ends; the states before that, and a cancelled pan, change
    // nothing.
    if (recognizer.state() == GestureState::Ended && childViewControllers().size() > 1) {
        popViewController(true);
    }
}

}  // namespace ui
