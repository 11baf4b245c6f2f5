#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ViewController;

// The top of a view tree: holds the root controller's view, the first responder, and the key status.
class Window : public View {
  public:
    using View::View;

    // The key window (the one made key last and still alive), if any.
    static std::shared_ptr<Window> keyWindow();

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    // Puts the controller's view in the window, filling it; the old root disappears and the new one
    // appears when the window is shown.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // The controller on top of everything: the root's deepest presented controller.
    std::shared_ptr<ViewController> topViewController() const;
    // The screens a person sees the front-most of, from the root: each presented screen after the one that
    // presented it, each container's shown child screen after the container. The last is the screen the
    // person sees; empty without a root.
    std::vector<std::shared_ptr<ViewController>> shownScreens() const;

    std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }
    // A view laid over the whole window (a presented screen) covers the text input that has the focus: the
    // input gives the focus up and the keyboard goes down, as on a phone, so keys typed then cannot reach a
    // screen no one sees. An input inside `cover` keeps it.
    void coverFocusedInput(const View& cover);

    // Lays `view` on the window above everything on it, and keeps it there while it stays: whatever is laid
    // on the window later (a presented screen, a full-window picture) goes under it. For what must be
    // answered before anything else on the window can be reached.
    void addSubviewInFront(const std::shared_ptr<View>& view);

  protected:
    void didAddSubview(View& subview) override;

  private:
    friend class Responder;
    friend class View;

    bool isWindow() const override { return true; }

    void setFirstResponder(const std::shared_ptr<Responder>& responder) { firstResponder_ = responder; }
    // Drops the first responder without asking it (endEditing with force).
    void clearFirstResponder();

    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
    std::weak_ptr<Responder> firstResponder_;
    std::vector<std::weak_ptr<View>> inFront_;
};

}  // namespace ui
