/*
 * Runs the life of a screen: it makes the view on first demand, keeps a tree of child controllers,
 * and shows one screen over another in the window. Presentations are recorded on the topmost
 * parent, so any controller in that tree can start, find or end one. Appearance moves in two
 * steps, a begin that fires the "will" hooks and an end that fires the "did" hooks, with the end
 * run by afterTransition once the change is over. Both steps go on to the visible children.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/ui/Animator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

// Loads at most once while a view is set. `loadingView_` keeps a call made from inside loadView
// from starting a second load; it gets whatever view is set so far, possibly null. A view given
// through setView beforehand skips loading, viewDidLoad included.
std::shared_ptr<View> ViewController::view() {
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        // An override of loadView may set nothing, so a plain view of screen size stands in.
        if (!view_) {
            setView(make<View>(Screen::main().bounds()));
        }
        loadingView_ = false;
        // Runs with the view set and the flag cleared, so the hook can call view() freely.
        viewDidLoad();
    }
    return view_;
}

// The old view's back link is cut first, so it no longer names this controller as its next
// responder.
void ViewController::setView(std::shared_ptr<View> view) {
    if (view_) {
        view_->controller_.reset();
    }
    view_ = std::move(view);
    if (view_) {
        view_->controller_ = selfAs(this);
    }
}

void ViewController::loadView() {
    setView(make<View>(Screen::main().bounds()));
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // The item follows the title only while its own is empty: after "Inbox", a change to "Archive"
    // leaves the item at "Inbox".
    if (tabBarItem_ && tabBarItem_->title().empty()) {
        tabBarItem_->setTitle(title_);
    }
}

TabBarItem& ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = make<TabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return *tabBarItem_;
}

// Leaves the old parent first, so a child stands in one list at a time.
// didMoveToParentViewController is not called here, nor is the child's view added anywhere; both
// are up to the container.
void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parentViewController().get() == this) {
        return;
    }
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = selfAs(this);
}

void ViewController::removeFromParentViewController() {
    const auto parent = parentViewController();
    if (!parent) {
        return;
    }
    // The parent's list may hold the last reference, and the lines after the erase still use this
    // object.
    const auto keepAlive = selfAs(this);
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keepAlive), siblings.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

// Starts at the parent, so a navigation controller gets the one around it, not itself. The nearest
// match wins.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto ancestor = parentViewController(); ancestor; ancestor = ancestor->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(ancestor)) {
            return navigation;
        }
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto ancestor = parentViewController(); ancestor; ancestor = ancestor->parentViewController()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(ancestor)) {
            return tabs;
        }
    }
    return nullptr;
}

// A presented controller is linked by `presenting_`, not as a child, so the walk stops at it and
// each presented screen can be host to the next.
std::shared_ptr<ViewController> ViewController::fullScreenAncestor() {
    auto top = selfAs(this);
    while (auto parent = top->parentViewController()) {
        top = parent;
    }
    return top;
}

// Looks from the top layer down for a child's view that is shown and as large as this one, so
// smaller layers such as bars are passed over. Asks for views already loaded, so the search loads
// none.
std::shared_ptr<ViewController> ViewController::shownChildScreen() const {
    const auto view = viewIfLoaded();
    if (!view || children_.empty()) {
        return nullptr;
    }
    const auto& layers = view->subviews();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if ((*layer)->isHidden() || (*layer)->bounds().size != view->bounds().size) {
            continue;
        }
        for (const auto& child : children_) {
            if (child->viewIfLoaded() == *layer) {
                return child;
            }
        }
    }
    return nullptr;
}

// Presentations are stored on the topmost parent, so a nested child finds its container's here.
std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    for (auto ancestor = selfAs(this); ancestor; ancestor = ancestor->parentViewController()) {
        if (ancestor->presented_) {
            return ancestor->presented_;
        }
    }
    return nullptr;
}

// Without animation `finish` runs before this returns, so callers must have all other work done by
// then.
void ViewController::afterTransition(bool animated, std::function<void()> finish) {
    if (animated) {
        Animator::shared().finishAfter(kTransitionDuration, std::move(finish));
    } else {
        finish();
    }
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    const auto host = fullScreenAncestor();
    const auto hostView = host->viewIfLoaded();
    const auto window = hostView ? hostView->window() : nullptr;
    // As on the phone: one presentation at a time, and only from a screen that is in a window.
    if (!controller || host->presented_ || controller->presentingViewController() || !window) {
        // A refused presentation returns without running `completion`.
        return;
    }
    host->presented_ = controller;
    controller->presenting_ = host;
    // May load the view now; the links are already set, so viewDidLoad can see who presents it.
    const auto shown = controller->view();
    shown->setFrame(window->bounds());
    window->addSubview(shown);
    window->coverFocusedInput(*shown);
    // Read before the transitions change the state, and kept so that the end calls match the begin
    // calls. A host that is off screen sends no appearance hooks.
    const bool onScreen =
        host->appearance_ == Appearance::Appeared || host->appearance_ == Appearance::Appearing;
    if (onScreen) {
        host->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    afterTransition(animated, [host, controller, onScreen, completion = std::move(completion)] {
        if (onScreen) {
            host->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        if (completion) {
            completion();
        }
    });
}

// Works from either side: a screen that presents nothing asks its presenter to dismiss it. If A
// shows B and B shows C, a call on C or B removes C, and a call on A removes both.
void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    const auto host = fullScreenAncestor();
    const auto target = host->presented_;
    if (!target) {
        if (const auto presenter = host->presentingViewController()) {
            presenter->dismissViewController(animated, std::move(completion));
        }
        return;
    }
    // Clears the upper screen at once. This also brings the target back to the appeared state, so
    // the check below finds it on screen and sends its disappearance hooks.
    if (target->presented_) {
        target->dismissViewController(false);
    }
    const bool onScreen =
        target->appearance_ == Appearance::Appeared || target->appearance_ == Appearance::Appearing;
    if (onScreen) {
        target->beginAppearanceTransition(false, animated);
        host->beginAppearanceTransition(true, animated);
    }
    afterTransition(animated, [host, target, onScreen, completion = std::move(completion)] {
        // The view stays in the window until the transition is over. The links go before the "did"
        // hooks run, so a hook may present another screen; the captured pointer keeps the target
        // alive past the reset.
        if (auto shown = target->viewIfLoaded()) {
            shown->removeFromSuperview();
        }
        host->presented_.reset();
        target->presenting_.reset();
        if (onScreen) {
            target->endAppearanceTransition();
            host->endAppearanceTransition();
        }
        if (completion) {
            completion();
        }
    });
}

// Skips the controller's own view, which would hand straight back here, and goes on from that
// view's superview.
std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (view_) {
        if (auto parent = view_->superview()) {
            return parent;
        }
    }
    return parentViewController();
}

std::shared_ptr<Window> ViewController::responderWindow() const {
    return view_ ? view_->window() : nullptr;
}

// Repeating the current direction does nothing, but turning round midway is allowed: Appearing can
// become Disappearing, and the next end call then finishes that.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    transitionAnimated_ = animated;
    if (appearing) {
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) {
            return;
        }
        appearance_ = Appearance::Appearing;
        // Loads the view if needed, so viewDidLoad comes before viewWillAppear.
        view();
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) {
            return;
        }
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    for (const auto& child : visibleChildren()) {
        child->beginAppearanceTransition(appearing, animated);
    }
}

// The state left by the begin step picks the hook, and the stored flag supplies `animated`. When
// two transitions overlap, the second end finds a settled state and returns without telling the
// children.
void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(transitionAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(transitionAnimated_);
    } else {
        return;
    }
    for (const auto& child : visibleChildren()) {
        child->endAppearanceTransition();
    }
}

}  // namespace ui
