/*
 * Holds the items, target and visibility of the one shared menu. Choosing an item closes the menu
 * through setMenuVisible, so observers hear of it as of any other hiding, while reset clears the
 * state without a notification.
 */
#include "platform/ui/MenuController.h"

#include "platform/os/NotificationCenter.h"

namespace ui {

MenuController& MenuController::shared() {
    static MenuController menu;
    return menu;
}

void MenuController::setTargetRect_inView(Rect rect, const std::shared_ptr<View>& view) {
    targetRect_ = rect;
    targetView_ = view;
}

void MenuController::setMenuVisible(bool visible, bool /*animated*/) {
    if (visible == visible_) {
        return;
    }
    // Posted before visible_ changes, so an observer that asks isMenuVisible still gets the old
    // state.
    os::NotificationCenter::defaultCenter().post(visible ? kMenuControllerWillShowMenuNotification
                                                         : kMenuControllerWillHideMenuNotification);
    visible_ = visible;
}

bool MenuController::pressItem(const std::string& title) {
    if (!visible_) {
        return false;
    }
    for (const auto& item : items_) {
        if (item.title == title) {
            // A copy, because an observer of the hiding or the action itself may replace the items
            // and destroy this one.
            const auto action = item.action;
            setMenuVisible(false);
            if (action) {
                action();
            }
            return true;
        }
    }
    return false;
}

void MenuController::reset() {
    items_.clear();
    targetRect_ = {};
    targetView_.reset();
    visible_ = false;
}

}  // namespace ui
