#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace ui {

class View;

// The shared edit menu ("复制" and the like) shown over a view. Showing and hiding post
// kMenuControllerWillShowMenuNotification and kMenuControllerWillHideMenuNotification on the default
// notification centre. Tests choose an item with pressItem. Main thread only.
inline constexpr const char* kMenuControllerWillShowMenuNotification = "UIMenuControllerWillShowMenuNotification";
inline constexpr const char* kMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";

class MenuController {
  public:
    struct MenuItem {
        std::string title;
        std::function<void()> action;
    };

    static MenuController& shared();

    const std::vector<MenuItem>& menuItems() const { return items_; }
    void setMenuItems(std::vector<MenuItem> items) { items_ = std::move(items); }
    void setTargetRect_inView(Rect rect, const std::shared_ptr<View>& view);
    Rect targetRect() const { return targetRect_; }
    std::shared_ptr<View> targetView() const { return targetView_.lock(); }

    bool isMenuVisible() const { return visible_; }
    void setMenuVisible(bool visible, bool animated = false);
    // A person choosing the item of that title: the menu closes, then the item's action runs. False when no
    // visible item has the title.
    bool pressItem(const std::string& title);

    // Hidden, without items or target (tests).
    void reset();

  private:
    std::vector<MenuItem> items_;
    Rect targetRect_;
    std::weak_ptr<View> targetView_;
    bool visible_ = false;
};

}  // namespace ui
