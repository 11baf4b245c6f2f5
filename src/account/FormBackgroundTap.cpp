#include "account/FormBackgroundTap.h"

#include "platform/ui/Gestures.h"
#include "platform/ui/View.h"

namespace lumesca {

void addFormBackgroundTap(ui::View& view, std::function<void()> action) {
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(&view, [action = std::move(action)](ui::GestureRecognizer&) {
        if (action) {
            action();
        }
    });
    view.addGestureRecognizer(tap);
    // A tap there only ends the typing: it is no place a screen reader stops on. The form's rows and buttons
    // lie over the backdrop, not inside it, so nothing else is hidden with it.
    view.setAccessibilityElementsHidden(true);
}

std::shared_ptr<ui::View> addFormBackgroundTapView(ui::View& screenView, std::function<void()> action) {
    auto background = ui::make<ui::View>(screenView.bounds());
    background->setBackgroundColor(ui::Color::clear());
    addFormBackgroundTap(*background, std::move(action));
    screenView.insertSubview(background, 0);
    return background;
}

}  // namespace lumesca
