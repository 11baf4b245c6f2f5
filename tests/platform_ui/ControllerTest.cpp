/*
 * Checks how view controllers load, appear, disappear and are released while navigation stacks,
 * presentations and tabs change. Most tests build Recorder screens that write into one log owned
 * by the fixture, show them through a UiDriver and compare the log with an exact order. Since
 * take() empties the log, each comparison covers only what happened since the one before. Animated
 * changes finish when advance() moves the clock, so what is read before and after it differs. The
 * remaining tests cover views kept in front of the window, going back by gesture, and making
 * screens by name through the class registry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace {

using Log = std::vector<std::string>;

// Records its life cycle into a shared log as "<name>.<event>".
class Recorder : public ui::ViewController {
  public:
    // The log is shared and not copied, so the order of events between several screens can be read
    // from one list.
    Recorder(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}

    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

  private:
    void note(const char* event) { log_->push_back(name_ + "." + event); }
    std::string name_;
    std::shared_ptr<Log> log_;
};

class ControllerTest : public lumesca::test::UiFixture {
  protected:
    std::shared_ptr<Recorder> screen(const std::string& name) { return ui::make<Recorder>(name, log); }
    // Empties the vector behind the pointer and leaves the pointer itself alone, so screens made
    // earlier go on writing to the same log.
    Log take() { return std::exchange(*log, {}); }
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

// A base screen whose initialiser asks for its view, as the list screens do.
class EagerBase : public ui::ViewController {
  public:
    // Asking for the view here runs viewDidLoad before init returns, and afterView keeps what the
    // flag was at that moment. A virtual call made from the EagerBase constructor could not reach
    // the subclass's override, so this depends on init running on a fully built object.
    void init() override {
        ViewController::init();
        view();
        afterView = loadedSubclassParts;
    }
    // Set by the subclass's viewDidLoad. It stays false if only the base version of that hook
    // runs.
    bool loadedSubclassParts = false;
    bool afterView = false;
};

class EagerScreen : public EagerBase {
  public:
    void viewDidLoad() override { loadedSubclassParts = true; }
};

TEST_F(ControllerTest, AViewAskedForInTheInitialiserLoadsWithTheSubclassHooks) {
    auto made = ui::make<EagerScreen>();
    EXPECT_TRUE(made->afterView);
    auto lazy = screen("lazy");
    // A screen whose initialiser does not ask for its view stays unloaded until somebody does.
    EXPECT_FALSE(lazy->isViewLoaded());
    EXPECT_TRUE(take().empty());
    lazy->view();
    // The second request must find the view already there, so the log holds a single load.
    lazy->view();
    EXPECT_EQ(take(), Log{"lazy.load"});
}

// An animated push splits the calls: the "will" pair comes at once and the "did" pair when the
// transition is over. A pop without animation gives all four in one go, with the leaving screen
// first in each pair.
TEST_F(ControllerTest, PushAndPopFollowThePhonesOrder) {
    auto root = screen("A");
    auto navigation = ui::make<ui::NavigationController>(root);
    lumesca::test::UiDriver driver(navigation);
    // Putting the stack into the driver's window is what makes its root load and appear.
    EXPECT_EQ(take(), (Log{"A.load", "A.willAppear", "A.didAppear"}));

    navigation->pushViewController(screen("B"), true);
    EXPECT_EQ(take(), (Log{"B.load", "A.willDisappear", "B.willAppear"}));
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(take(), (Log{"A.didDisappear", "B.didAppear"}));

    navigation->popViewController(false);
    // There is no second "A.load", because A kept its view while B covered it.
    EXPECT_EQ(take(), (Log{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->operations(), (std::vector<ui::NavigationController::Operation>{
                                            {ui::NavigationController::Operation::Kind::Push, true},
                                            {ui::NavigationController::Operation::Kind::Pop, false}}));
}

TEST_F(ControllerTest, PoppedScreensAreReleased) {
    auto navigation = ui::make<ui::NavigationController>(screen("A"));
    lumesca::test::UiDriver driver(navigation);
    std::weak_ptr<ui::ViewController> watch;
    {
        // The local pointer ends with this block, so from then on the test itself holds B only
        // weakly.
        auto pushed = screen("B");
        watch = pushed;
        navigation->pushViewController(pushed, true);
    }
    advance(1);
    navigation->popViewController(true);
    advance(1);
    // Checked once both transitions have had time to finish. A strong reference left in the stack
    // or in a transition would keep B alive.
    EXPECT_TRUE(watch.expired());
}

// The steps build on one another and cannot be reordered: the stack goes from A to AB, ABC, AB,
// ABC, A, AC and back to A. After each step only the top screen's view may be left in the
// navigation view.
TEST_F(ControllerTest, ScreensLeavingTheStackTakeTheirViewsAlong) {
    auto a = screen("A");
    auto b = screen("B");
    auto c = screen("C");
    auto navigation = ui::make<ui::NavigationController>(a);
    lumesca::test::UiDriver driver(navigation);
    const auto shown = [&] {
        std::vector<std::string> titles;
        for (const auto& [name, candidate] : {std::pair{"A", a}, std::pair{"B", b}, std::pair{"C", c}}) {
            // Uses viewIfLoaded because view() would load the screen and so change what is being
            // looked at.
            const auto view = candidate->viewIfLoaded();
            // Only a view placed directly in the navigation view counts as shown, so a view left
            // behind by an earlier step would add its name to the list.
            if (view && view->superview() == navigation->view()) {
                titles.push_back(name);
            }
        }
        return titles;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> shown;
    };
    const std::vector<Step> steps = {
        {"push", [&] { navigation->pushViewController(b, false); }, {"B"}},
        {"push animated", [&] { navigation->pushViewController(c, true); }, {"C"}},
        {"pop", [&] { navigation->popViewController(false); }, {"B"}},
        {"push again", [&] { navigation->pushViewController(c, false); }, {"C"}},
        {"pop to root animated", [&] { navigation->popToRootViewController(true); }, {"A"}},
        {"set stack",
         [&] {
             navigation->setViewControllers({a, c}, false);
         },
         {"C"}},
        {"pop to", [&] { navigation->popToViewController(a, false); }, {"A"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Gives animated steps time to finish; the steps without animation must hold after it too.
        advance(1);
        EXPECT_EQ(shown(), step.shown);
    }
}

TEST_F(ControllerTest, PopToAndPopToRootReturnWhatTheyRemoved) {
    auto a = screen("A"), b = screen("B"), c = screen("C");
    auto navigation = ui::make<ui::NavigationController>(a);
    lumesca::test::UiDriver driver(navigation);
    navigation->setViewControllers({a, b, c}, false);
    // Belonging to the stack is enough for this link. B has not been shown yet, as its load
    // appears only in the log further down.
    EXPECT_EQ(b->navigationController(), navigation);
    take();
    EXPECT_EQ(navigation->popToViewController(b, false), std::vector<std::shared_ptr<ui::ViewController>>{c});
    // B loads only now that it comes to the top for the first time, ahead of the appearance calls.
    EXPECT_EQ(take(), (Log{"B.load", "C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"}));
    navigation->pushViewController(c, false);
    // The stack is A, B, C again at this point, so going to the root removes two screens.
    EXPECT_EQ(navigation->popToRootViewController(false).size(), 2u);
    EXPECT_EQ(navigation->topViewController(), a);
    // With only the root left there is nothing to go back to: this call answers with an empty list
    // and the plain pop with a null pointer.
    EXPECT_TRUE(navigation->popToRootViewController(false).empty());
    EXPECT_EQ(navigation->popViewController(false), nullptr);
    EXPECT_EQ(c->navigationController(), nullptr);
}

// No driver exists during the push, so the stack is in no window and the log stays empty. Once it
// is shown only B, the top screen, loads and appears; A is not loaded at all.
TEST_F(ControllerTest, PushesOffScreenChangeTheStackWithoutAppearanceCalls) {
    auto navigation = ui::make<ui::NavigationController>(screen("A"));
    navigation->pushViewController(screen("B"), false);
    EXPECT_TRUE(take().empty());
    lumesca::test::UiDriver driver(navigation);
    EXPECT_EQ(take(), (Log{"B.load", "B.willAppear", "B.didAppear"}));
}

TEST_F(ControllerTest, PresentAndDismissCoverTheWholeStack) {
    auto navigation = ui::make<ui::NavigationController>(screen("A"));
    lumesca::test::UiDriver driver(navigation);
    take();
    auto modal = screen("M");
    bool presented = false, dismissed = false;
    // The request goes to A, but the stack that contains A is what presents, as
    // presentingViewController confirms below.
    navigation->topViewController()->presentViewController(modal, true, [&] { presented = true; });
    EXPECT_EQ(take(), (Log{"M.load", "A.willDisappear", "M.willAppear"}));
    // The completion belongs to the end of the transition, so it must not have run yet.
    EXPECT_FALSE(presented);
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(), (Log{"A.didDisappear", "M.didAppear"}));
    EXPECT_EQ(modal->presentingViewController(), navigation);
    EXPECT_EQ(driver.topViewController(), modal);

    // One presentation at a time.
    navigation->presentViewController(screen("N"), false);
    EXPECT_EQ(navigation->presentedViewController(), modal);

    // The presented screen dismisses itself. Without animation the completion has already run when
    // the call returns.
    modal->dismissViewController(false, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(take(), (Log{"M.willDisappear", "A.willAppear", "M.didDisappear", "A.didAppear"}));
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    // The view can be used without a null check because "M.load" was logged earlier.
    EXPECT_EQ(modal->viewIfLoaded()->superview(), nullptr);
}

// A view laid in front of the window stays over whatever is laid there later, a presentation or a plain
// view, until it leaves; another laid in front later goes over it.
TEST_F(ControllerTest, AViewLaidInFrontOfTheWindowStaysOverWhatComesLater) {
    auto navigation = ui::make<ui::NavigationController>(screen("A"));
    lumesca::test::UiDriver driver(navigation);
    const auto window = driver.window();
    const auto question = ui::make<ui::View>(window->bounds());
    window->addSubviewInFront(question);
    const auto picture = ui::make<ui::View>(window->bounds());
    window->addSubview(picture);
    auto modal = screen("M");
    navigation->presentViewController(modal, false);
    // Subviews are listed from back to front. The question was added before the picture and the
    // modal view, yet it has to remain last.
    EXPECT_EQ(window->subviews(),
              (std::vector<std::shared_ptr<ui::View>>{navigation->view(), picture, modal->view(), question}));

    const auto later = ui::make<ui::View>(window->bounds());
    window->addSubviewInFront(later);
    // A plain view added after both front views must still go beneath them, which leaves later on
    // top and question just under it.
    window->addSubview(ui::make<ui::View>(window->bounds()));
    EXPECT_EQ(window->subviews().back(), later);
    EXPECT_EQ(window->subviews()[window->subviews().size() - 2], question);

    // Once both front views have left, a plain view can be the topmost one again.
    question->removeFromSuperview();
    later->removeFromSuperview();
    const auto last = ui::make<ui::View>(window->bounds());
    window->addSubview(last);
    EXPECT_EQ(window->subviews().back(), last) << "what left the window is not brought back";
}

TEST_F(ControllerTest, TheInteractivePopGestureAsksItsDelegate) {
    class Gate : public ui::GestureRecognizerDelegate {
      public:
        bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return open; }
        bool open = false;
    };
    auto navigation = ui::make<ui::NavigationController>(screen("A"));
    lumesca::test::UiDriver driver(navigation);
    navigation->pushViewController(screen("B"), false);
    auto gate = std::make_shared<Gate>();
    const auto& gesture = navigation->interactivePopGestureRecognizer();
    gesture->setDelegate(gate);
    gesture->simulatePanBegan({0, 300});
    gesture->simulatePanEnded();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    gate->open = true;
    // With the gate open, a pan from the left edge followed by a drag of 200 to the right takes B
    // off the stack.
    gesture->simulatePanBegan({0, 300});
    gesture->simulatePanMoved({200, 0});
    gesture->simulatePanEnded();
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// Two stacks are nested: the outer one holds login and holder, and the inner one, shown inside
// holder, holds tab and detail. Swipes must use up the inner stack before they reach the outer
// one.
TEST_F(ControllerTest, TheSwipeBackGoesBackInTheInnermostStackThroughItsGestureWhichMayRefuse) {
    class Gate : public ui::GestureRecognizerDelegate {
      public:
        bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return open; }
        bool open = false;
    };
    // A stack shown inside a screen of another stack, as the side menu holds the tabs.
    auto inner = ui::make<ui::NavigationController>(screen("tab"));
    auto holder = screen("holder");
    holder->addChildViewController(inner);
    holder->view()->addSubview(inner->view());
    inner->didMoveToParentViewController(holder.get());
    auto login = screen("login");
    auto outer = ui::make<ui::NavigationController>(login);
    lumesca::test::UiDriver driver(outer);
    outer->pushViewController(holder, false);
    inner->pushViewController(screen("detail"), false);
    ui::Finger finger(driver.window());

    // The inner stack has two screens and lies in front, so it is chosen although the outer one
    // could go back as well.
    EXPECT_EQ(finger.stackGoingBack(), inner);
    EXPECT_TRUE(finger.swipeBack());
    advance(1);
    EXPECT_EQ(inner->viewControllers().size(), 1u) << "the stack in front goes back";
    EXPECT_EQ(outer->topViewController(), holder);

    // With nothing left to go back to in front, the swipe reaches the stack behind, whose screen may refuse.
    auto gate = std::make_shared<Gate>();
    outer->interactivePopGestureRecognizer()->setDelegate(gate);
    EXPECT_EQ(finger.stackGoingBack(), outer);
    // The outer stack is found, but its gesture's delegate refuses, so the swipe reports false and
    // holder stays on top.
    EXPECT_FALSE(finger.swipeBack());
    advance(1);
    EXPECT_EQ(outer->topViewController(), holder);
    gate->open = true;
    EXPECT_TRUE(finger.swipeBack());
    advance(1);
    EXPECT_EQ(outer->topViewController(), login);
    // The outer stack is down to login alone, so no stack is offered and a further swipe reports
    // false.
    EXPECT_FALSE(finger.stackGoingBack());
    EXPECT_FALSE(finger.swipeBack());
}

// Refuses any screen titled "locked" and keeps the titles of those that were selected, so a test
// can tell a refusal from a selection.
class Veto : public ui::TabBarControllerDelegate {
  public:
    bool shouldSelectViewController(ui::TabBarController&, ui::ViewController& target) override {
        return target.title() != "locked";
    }
    void didSelectViewController(ui::TabBarController&, ui::ViewController& target) override {
        selected.push_back(target.title());
    }
    std::vector<std::string> selected;
};

TEST_F(ControllerTest, TabsSwitchScreensShowBadgesAndLetTheDelegateRefuse) {
    auto home = screen("home"), mine = screen("mine"), locked = screen("locked");
    // The titles do double duty: the driver finds the tabs by these texts, and the delegate
    // decides by them.
    home->setTitle("home");
    mine->setTitle("mine");
    locked->setTitle("locked");
    auto tabs = ui::make<ui::TabBarController>();
    auto veto = std::make_shared<Veto>();
    tabs->setDelegate(veto);
    tabs->setViewControllers({home, mine, locked});
    lumesca::test::UiDriver driver(tabs);
    // Only the first tab loads at the start. The others wait until they are selected, as
    // "mine.load" shows after the tap.
    EXPECT_EQ(take(), (Log{"home.load", "home.willAppear", "home.didAppear"}));

    EXPECT_TRUE(driver.tapText("mine"));
    EXPECT_EQ(take(), (Log{"mine.load", "home.willDisappear", "mine.willAppear", "home.didDisappear",
                           "mine.didAppear"}));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // The tap itself lands, hence true, but the delegate refuses and the index stays at 1.
    EXPECT_TRUE(driver.tapText("locked"));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // Neither the first tab shown at the start nor the refused one is reported as selected.
    EXPECT_EQ(veto->selected, std::vector<std::string>{"mine"});

    // The badge is set on the screen's own item and must show up in the bar at that screen's
    // index, while its neighbour's badge stays hidden.
    home->tabBarItem().setBadgeValue("3");
    EXPECT_EQ(tabs->tabBar()->badgeAt(0)->text(), "3");
    EXPECT_FALSE(tabs->tabBar()->badgeAt(0)->isHidden());
    EXPECT_TRUE(tabs->tabBar()->badgeAt(1)->isHidden());
    tabs->setTabBarHidden(true);
    // The title belongs to a tab in the hidden bar, so the search by text no longer finds it.
    EXPECT_EQ(driver.findByText("home"), nullptr);
    EXPECT_EQ(home->tabBarController(), tabs);
}

class RegisteredScreen : public ui::ViewController {};
// Makes the class available under its own name, which is the string the tests below look up.
LUMESCA_REGISTER_CLASS(RegisteredScreen)

TEST_F(ControllerTest, TheClassRegistryMakesScreensByName) {
    auto made = ui::ClassRegistry::shared().createController("RegisteredScreen");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), "RegisteredScreen");
    EXPECT_NE(ui::ClassRegistry::shared().create<RegisteredScreen>("RegisteredScreen"), nullptr);
    EXPECT_EQ(ui::ClassRegistry::shared().createController("NoSuchScreen"), nullptr);
}

// The registry is shared with the other tests in the program, so a replaced entry has to be put
// back, or a later test would be given the StandIn.
TEST_F(ControllerTest, AReplacedRegistrationCanBePutBackOrRemoved) {
    auto& registry = ui::ClassRegistry::shared();
    // Fetched before the entry is overwritten; it is dereferenced further down, so the test stops
    // if it is empty.
    const auto original = registry.factory("RegisteredScreen");
    ASSERT_TRUE(original.has_value());
    EXPECT_FALSE(registry.factory("NoSuchScreen").has_value());

    class StandIn : public ui::ViewController {};
    registry.registerClass("RegisteredScreen",
                           [] { return std::static_pointer_cast<ui::Object>(ui::make<StandIn>()); });
    // The class name comes from the object that was made, not from the name it was registered
    // under.
    EXPECT_EQ(registry.createController("RegisteredScreen")->className(), "StandIn");
    registry.registerClass("RegisteredScreen", *original);
    EXPECT_EQ(registry.createController("RegisteredScreen")->className(), "RegisteredScreen");

    registry.registerClass("Transient", *original);
    EXPECT_TRUE(registry.unregisterClass("Transient"));
    EXPECT_FALSE(registry.contains("Transient"));
    // The first removal took the entry away, so a second one finds nothing and reports false.
    EXPECT_FALSE(registry.unregisterClass("Transient"));
}

}  // namespace
