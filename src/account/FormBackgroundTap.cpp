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
}

std::shared_ptr<ui::View> addFormBackgroundTapView(ui::View& screenView, std::function<void()> action) {
    auto background = ui::make<ui::View>(screenView.bounds());
    background->setBackgroundColor(ui::Color::clear());
    addFormBackgroundTap(*background, std::move(action));
    screenView.insertSubview(background, 0);
    return background;
}

}  // namespace lumesca
