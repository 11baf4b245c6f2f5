/*
 * Shows one of several child screens behind a tab bar and moves between them. A tap goes from the
 * bar's handler to tapTab, which asks the delegate, and then to setSelectedIndex, which code can
 * also call directly. The selected index, the bar's highlight and the view in the container are
 * changed together. While this controller is on screen, the screens concerned also get paired
 * begin and end appearance calls around the swap.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace ui {

void TabBarController::loadView() {
    auto root = make<View>(Screen::main().bounds());
    root->addSubview(tabBar());
    setView(root);
    showSelectedView();
}

std::shared_ptr<TabBar> TabBarController::tabBar() {
    // Made on first use, because setting the screens or hiding the bar can come before the view is
    // loaded. On a screen 667 high the bar sits at 667 - 49 = 618.
    if (!tabBar_) {
        const Rect screen = Screen::main().bounds();
        tabBar_ = make<TabBar>(Rect{0, screen.height() - TabBar::kHeight, screen.width(), TabBar::kHeight});
        tabBar_->setBackgroundColor(Color::white(0.97));
        // The controller owns the bar and so its handler; a strong pointer here would be a circle.
        std::weak_ptr<TabBarController> weak = selfAs(this);
        tabBar_->setSelectionHandler([weak](std::size_t index) {
            if (auto tabs = weak.lock()) {
                tabs->tapTab(index);
            }
        });
    }
    return tabBar_;
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
    const bool onScreen = appearance() == Appearance::Appeared;
    const auto oldSelected = selectedViewController();
    if (onScreen && oldSelected) {
        oldSelected->beginAppearanceTransition(false, false);
    }
    // Walks a copy, since removing a child changes the list being read.
    for (const auto& child : std::vector(childViewControllers())) {
        if (auto shown = child->viewIfLoaded(); shown && shown->superview() == viewIfLoaded()) {
            shown->removeFromSuperview();
        }
        child->removeFromParentViewController();
    }
    if (onScreen && oldSelected) {
        oldSelected->endAppearanceTransition();
    }
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& child : controllers) {
        addChildViewController(child);
        child->didMoveToParentViewController(this);
        // This pointer shares ownership of the screen while pointing at the item inside it, so the
        // item stays valid for as long as the bar holds it.
        items.push_back(std::shared_ptr<TabBarItem>(child, &child->tabBarItem()));
    }
    // Keeps the old position where it can: index 3 with two new screens becomes 1. The empty case
    // is apart because size() - 1 would wrap around.
    selected_ = std::min(selected_, controllers.empty() ? 0 : controllers.size() - 1);
    tabBar()->setItems(std::move(items));
    tabBar()->setSelectedIndex(selected_);
    showSelectedView();
    // The new screen hears that it appears after its view is in place, and not at all while this
    // controller is off screen.
    if (const auto selected = selectedViewController(); onScreen && selected) {
        selected->beginAppearanceTransition(true, false);
        selected->endAppearanceTransition();
    }
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    const auto& children = childViewControllers();
    return selected_ < children.size() ? children[selected_] : nullptr;
}

std::vector<std::shared_ptr<ViewController>> TabBarController::visibleChildren() const {
    if (auto selected = selectedViewController()) {
        return {selected};
    }
    return {};
}

void TabBarController::setSelectedIndex(std::size_t index) {
    const auto& children = childViewControllers();
    // Choosing the selected tab again stops here, so its screen gets no appearance calls.
    if (index >= children.size() || index == selected_) {
        return;
    }
    const bool onScreen = appearance() == Appearance::Appeared;
    const auto oldSelected = selectedViewController();
    const auto newSelected = children[index];
    if (onScreen) {
        newSelected->view();  // loads before the outgoing screen hears it will disappear, as on the phone
        oldSelected->beginAppearanceTransition(false, false);
        newSelected->beginAppearanceTransition(true, false);
    }
    // Both transitions have begun by now and end after the views are swapped, so each screen's
    // will and did calls fall on either side of the change.
    selected_ = index;
    tabBar()->setSelectedIndex(index);
    showSelectedView();
    if (onScreen) {
        oldSelected->endAppearanceTransition();
        newSelected->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    const auto& children = childViewControllers();
    const auto at = std::find(children.begin(), children.end(), controller);
    if (at != children.end()) {
        // A controller that is not a child is ignored.
        setSelectedIndex(static_cast<std::size_t>(at - children.begin()));
    }
}

void TabBarController::tapTab(std::size_t index) {
    const auto& children = childViewControllers();
    if (index >= children.size()) {
        return;
    }
    const auto target = children[index];
    const auto asker = delegate_.lock();
    if (asker && !asker->shouldSelectViewController(*this, *target)) {
        return;
    }
    setSelectedIndex(index);
    // Also told when the tapped tab was already selected, since setSelectedIndex returns quietly
    // then. The delegate is locked once, so the one that was asked is the one that hears.
    if (asker) {
        asker->didSelectViewController(*this, *target);
    }
}

void TabBarController::setTabBarHidden(bool hidden) {
    tabBarHidden_ = hidden;
    tabBar()->setHidden(hidden);
}

void TabBarController::showSelectedView() {
    const auto container = viewIfLoaded();
    // Before the view is loaded there is nothing to fill; loadView calls this again.
    if (!container) {
        return;
    }
    const auto selected = selectedViewController();
    for (const auto& child : childViewControllers()) {
        // The selected view is left attached, and views that were never loaded are not loaded just
        // to be removed.
        if (auto shown = child->viewIfLoaded();
            child != selected && shown && shown->superview() == container) {
            shown->removeFromSuperview();
        }
    }
    if (selected) {
        const auto shown = selected->view();
        // The screen fills the whole container, also under the tab bar, and goes in at the bottom
        // so that the bar stays in front.
        shown->setFrame(container->bounds());
        if (shown->superview() != container) {
            container->insertSubview(shown, 0);
        }
    }
}

}  // namespace ui
