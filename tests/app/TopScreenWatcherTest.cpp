/*
 * Checks which view controller counts as the top screen of a window, and that listeners hear of it
 * when it changes. The fixture puts a navigation stack with a login screen in a window and records
 * what the watcher tells; the tests then push, present, pop and switch screens. One test calls
 * check() after such steps and compares the record, the other asks the static topScreen()
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/TopScreenWatcher.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/UiFixture.h"

namespace {

// A container built as the side menu is: a menu view behind, and one contained screen in front of it in
// the given frame (the whole container for the main screen, a part of it for a page under a bar).
class ContainerScreen : public ui::ViewController {
  public:
    ContainerScreen(std::shared_ptr<ui::ViewController> child, ui::Rect childFrame)
        : child_(std::move(child)), childFrame_(childFrame) {}

    // The menu view goes in first and so lies behind the child. The child is registered before its
    // view is added and told of its new parent after, the order UIKit asks of a container.
    void viewDidLoad() override {
        view()->addSubview(ui::make<ui::View>(view()->bounds()));
        addChildViewController(child_);
        child_->view()->setFrame(childFrame_);
        view()->addSubview(child_->view());
        child_->didMoveToParentViewController(this);
    }

  private:
    std::shared_ptr<ui::ViewController> child_;
    ui::Rect childFrame_;
};

class TopScreenWatcherTest : public lumesca::test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Records plain pointers for comparison by identity; the tests hold the screens in shared
        // pointers until they have compared.
        watcher.addListener([this](ui::Window&, const ui::ViewController* top) { told.push_back(top); });
    }

    // As the login screen opens the side menu: the container pushed onto the window's stack.
    std::shared_ptr<ContainerScreen> pushContainer(std::shared_ptr<ui::ViewController> child,
                                                   ui::Rect frame) {
        auto container = ui::make<ContainerScreen>(std::move(child), frame);
        root->pushViewController(container, false);
        return container;
    }

    static std::shared_ptr<ui::ViewController> screen() { return ui::make<ui::ViewController>(); }

    std::shared_ptr<ui::Window> window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> login = screen();
    // Built from `login`, so it must be declared after it: members are initialised in the order of
    // declaration.
    std::shared_ptr<ui::NavigationController> root = ui::make<ui::NavigationController>(login);
    lumesca::app::TopScreenWatcher watcher;
    std::vector<const ui::ViewController*> told;
};

TEST_F(TopScreenWatcherTest, FollowsTheSideMenusTabsStacksAndPresentedScreensTellingEachChangeOnce) {
    const auto home = screen();
    const auto messages = screen();
    const auto tabs = ui::make<ui::TabBarController>();
    tabs->setViewControllers(
        {ui::make<ui::NavigationController>(home), ui::make<ui::NavigationController>(messages)});
    const auto main = ui::make<ui::NavigationController>(tabs);
    // From here the top screen lies several containers deep: window, root stack, side menu
    // container, `main`, tabs, the first tab's stack, `home`.
    pushContainer(main, window->bounds());
    watcher.check();

    const auto composer = screen();
    home->navigationController()->pushViewController(composer, false);
    watcher.check();
    // Nothing has changed since the check before, so this one must add no entry.
    watcher.check();

    const auto picker = screen();
    composer->presentViewController(picker, false);
    watcher.check();
    picker->dismissViewController(false);
    watcher.check();

    // Popping brings `home` back on top, but the tab changes before the next check, so `home` is
    // not told a second time.
    composer->navigationController()->popViewController(false);
    tabs->setSelectedIndex(1);
    watcher.check();

    // Six checks, five entries: the repeated one adds nothing, and `composer` appears twice
    // because it came back after the picker was dismissed.
    const std::vector<const ui::ViewController*> expected{home.get(), composer.get(), picker.get(),
                                                          composer.get(), messages.get()};
    EXPECT_EQ(told, expected);
    EXPECT_EQ(lumesca::app::TopScreenWatcher::topScreen(*window).get(), messages.get());
}

TEST_F(TopScreenWatcherTest, AContainerShowingItsChildOnlyInPartIsTheScreenItself) {
    struct Case {
        const char* what;
        ui::Rect childFrame;
        bool childHidden;
        bool childIsTheScreen;
    };
    // The container is 375 x 667. The child moved to (225, 50) still has that full size and counts
    // as the screen; the page under the bar fills the rest down to the bottom, 104 + 563 = 667,
    // but is smaller, so the container counts. Hiding a child of full size has the same effect.
    const Case cases[] = {
        {"a child as large as its container", {0, 0, 375, 667}, false, true},
        {"a child moved aside, as the main screen when the menu shows", {225, 50, 375, 667}, false, true},
        {"a page under a menu bar", {0, 104, 375, 563}, false, false},
        {"a hidden child as large as its container", {0, 0, 375, 667}, true, false},
    };
    for (const auto& scenario : cases) {
        SCOPED_TRACE(scenario.what);
        const auto child = screen();
        const auto container = pushContainer(child, scenario.childFrame);
        child->view()->setHidden(scenario.childHidden);
        const auto expected =
            scenario.childIsTheScreen ? child : std::shared_ptr<ui::ViewController>(container);
        EXPECT_EQ(lumesca::app::TopScreenWatcher::topScreen(*window).get(), expected.get());
        // Takes the container off again, so each case starts with just the login screen on the
        // stack.
        root->popToRootViewController(false);
    }
}

}  // namespace
