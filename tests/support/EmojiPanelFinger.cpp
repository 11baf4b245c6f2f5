#include "support/EmojiPanelFinger.h"

#include "platform/ui/Button.h"
#include "support/UiDriver.h"
#include "widgets/SelectEmojiScrollerView.h"

namespace lumesca::test {

bool pressEmoji(const std::shared_ptr<SelectEmojiScrollerView>& panel, int position, UiDriver& driver) {
    if (!panel) {
        return false;
    }
    panel->layoutIfNeeded();
    driver.runPending();
    // The panel itself carries tag 0, so its buttons are looked for among its subviews.
    for (const auto& view : panel->subviews()) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (button && button->tag() == position) {
            button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
            return true;
        }
    }
    return false;
}

}  // namespace lumesca::test
