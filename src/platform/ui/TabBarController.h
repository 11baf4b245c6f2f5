#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class TabBar;
class TabBarController;

class TabBarControllerDelegate {
  public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// Screens side by side behind a tab bar; the selected one is shown.
class TabBarController : public ViewController {
  public:
    void loadView() override;

    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }

    std::size_t selectedIndex() const { return selected_; }
    // Selection by code: no delegate questions.
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    std::shared_ptr<ViewController> shownChildScreen() const override { return selectedViewController(); }
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    // A person tapping a tab: the delegate may refuse, and hears of the change.
    void tapTab(std::size_t index);

    std::shared_ptr<TabBar> tabBar();
    bool isTabBarHidden() const { return tabBarHidden_; }
    void setTabBarHidden(bool hidden);

    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  protected:
    std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;

  private:
    void showSelectedView();

    std::shared_ptr<TabBar> tabBar_;
    std::size_t selected_ = 0;
    bool tabBarHidden_ = false;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace ui
