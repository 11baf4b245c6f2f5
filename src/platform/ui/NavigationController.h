#pragma once

#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace ui {

class Label;
class ScreenEdgePanGestureRecognizer;

// A stack of screens, the top one shown. Every operation and its animated flag is recorded, so tests can
// tell an animated push from a plain one.
class NavigationController : public ViewController {
  public:
    struct Operation {
        enum class Kind { Push, Pop, PopTo, PopToRoot, SetStack };
        Kind kind;
        bool animated;
        bool operator==(const Operation&) const = default;
    };

    static constexpr double kBarHeight = 44;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    void init() override;
    void loadView() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    std::shared_ptr<ViewController> topViewController() const;
    std::shared_ptr<ViewController> shownChildScreen() const override { return topViewController(); }
    // The top screen, or what it presented.
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Returns the screen taken off; none when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(
        const std::shared_ptr<ViewController>& controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    const std::shared_ptr<View>& navigationBar() const { return bar_; }

    // The swipe from the left edge that pops the top screen; its delegate may refuse.
    const std::shared_ptr<ScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer() const {
        return popGesture_;
    }

    const std::vector<Operation>& operations() const { return operations_; }

  protected:
    std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;

  private:
    // Replaces the stack and shows its top, with appearance calls when the stack is on screen.
    void transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated, Operation::Kind kind);
    void showTopView();
    void updateBar();
    void handlePopGesture(GestureRecognizer& recognizer);

    std::shared_ptr<ViewController> initialRoot_;
    std::shared_ptr<View> bar_;
    std::shared_ptr<Label> barTitle_;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
    bool barHidden_ = false;
    std::vector<Operation> operations_;
};

}  // namespace ui
