#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Responder.h"

namespace ui {

class NavigationController;
class TabBarController;
class TabBarItem;
class View;

enum class InterfaceOrientationMask : unsigned {
    Portrait = 1u << 1,
    PortraitUpsideDown = 1u << 2,
    LandscapeLeft = 1u << 4,
    LandscapeRight = 1u << 3,
    AllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
    All = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
};

// One screen. Its view loads on first access (loadView, then viewDidLoad), so a subclass's viewDidLoad
// runs even when its initialiser asks for the view. Appearance follows the phone: viewWillAppear and
// viewDidAppear when it comes on screen, viewWillDisappear and viewDidDisappear when it leaves; the "did"
// half of an animated transition comes after the transition's duration on the clock.
class ViewController : public Responder {
  public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    // How long an animated push, pop, presentation or dismissal takes.
    static constexpr double kTransitionDuration = 0.35;

    ViewController();
    ~ViewController() override;

    // The view, loaded on first access.
    std::shared_ptr<View> view();
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void didReceiveMemoryWarning() {}
    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const {
        return InterfaceOrientationMask::AllButUpsideDown;
    }

    const std::string& title() const { return title_; }
    virtual void setTitle(std::string title);
    TabBarItem& tabBarItem();
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

    Appearance appearance() const { return appearance_; }
    bool isVisible() const { return appearance_ == Appearance::Appeared; }

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    // The contained screen this one shows as all of itself, the front-most: a stack's top screen, a tab bar's
    // selected one, or a child whose view fills this one's (a side menu's main screen, in front of its menu,
    // or while it is open); not a child that is only a part of the screen (a page under a menu bar). Null
    // when none.
    virtual std::shared_ptr<ViewController> shownChildScreen() const;
    // The nearest navigation or tab container above this screen (itself included).
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation over the whole screen.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen (or its container) presented, or this screen when it presented nothing.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

    std::shared_ptr<Responder> nextResponder() const override;
    std::shared_ptr<Window> responderWindow() const override;

    // Appearance transitions, for containers and windows: begin calls the "will" hook, end the "did" one;
    // both pass on to the children that are on screen.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

  protected:
    // The children shown with this controller (all of them by default; containers narrow it).
    virtual std::vector<std::shared_ptr<ViewController>> visibleChildren() const { return children_; }
    // The controller whose screen a presentation covers: the outermost container of this one.
    std::shared_ptr<ViewController> fullScreenAncestor();

    // Puts the children in this order; `order` holds exactly the current children.
    void setChildOrder(std::vector<std::shared_ptr<ViewController>> order) { children_ = std::move(order); }

    // Runs `finish` now, or after the transition duration when animated.
    static void afterTransition(bool animated, std::function<void()> finish);

  private:
    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    std::string title_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool transitionAnimated_ = false;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
};

}  // namespace ui
