/*
 * Shows an alert as a subview that fills its host, and takes it away through a single exit.
 * showOver sizes the alert, has buildContent make the label and buttons, and adds it to the host.
 * Tapped buttons, pressButton and dismissWithClickedButtonIndex all end in finish, which notifies
 * the delegate and handler. A button is known throughout by its index in buttonTitles_.
 */
#include "platform/ui/Alert.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace ui {

int Alert::addButton(std::string title) {
    // A title added while the alert is showing can be pressed by index at once, but gets a button
    // view only at the next buildContent.
    buttonTitles_.push_back(std::move(title));
    return numberOfButtons() - 1;
}

std::string Alert::buttonTitleAt(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[static_cast<std::size_t>(index)]
                                                   : std::string();
}

int Alert::indexOfButton(std::string_view title) const {
    const auto at = std::find(buttonTitles_.begin(), buttonTitles_.end(), title);
    return at == buttonTitles_.end() ? kNoButton : static_cast<int>(at - buttonTitles_.begin());
}

bool Alert::show() {
    return showOver(Window::keyWindow());
}

bool Alert::showOver(const std::shared_ptr<View>& window) {
    if (!window || visible_) {
        return false;
    }
    // The frame is set before buildContent, which lays out from the alert's own bounds.
    setFrame(window->bounds());
    setBackgroundColor(Color::black().withAlpha(0.3));
    buildContent();
    window->addSubview(selfAs(this));
    visible_ = true;
    return true;
}

void Alert::buildContent() {
    // Walks a copy, since removing a child changes the list. Clearing first keeps a second showing
    // from stacking another set of buttons.
    for (const auto& child : std::vector(subviews())) {
        child->removeFromSuperview();
    }
    const double width = 270;
    // In a host of 320 by 480, left is 25, the heading sits at 160 and the buttons at 190, 234 and
    // so on.
    const double left = (bounds().width() - width) / 2;
    double y = bounds().height() / 3;
    auto heading = make<Label>(Rect{left, y, width, 24});
    heading->setText(title_);
    heading->setFont(Font::boldSystem(17));
    heading->setTextAlignment(TextAlignment::Center);
    addSubview(heading);
    y += 30;
    // The alert owns its buttons and they own their actions, so a strong pointer here would form a
    // cycle.
    std::weak_ptr<Alert> weak = selfAs(this);
    for (int index = 0; index < numberOfButtons(); ++index) {
        auto button = make<Button>(Rect{left, y, width, 44}, ButtonType::System);
        button->setTitle(buttonTitleAt(index));
        button->setTag(index);
        button->addAction(ControlEvent::TouchUpInside, [weak, index](Control&) {
            if (auto alert = weak.lock()) {
                alert->pressButton(index);
            }
        });
        addSubview(button);
        y += 44;
    }
}

bool Alert::pressButton(int index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) {
        return false;
    }
    finish(index, true);
    return true;
}

bool Alert::pressButton(std::string_view title) {
    // An unknown title becomes kNoButton, which the index overload refuses.
    return pressButton(indexOfButton(title));
}

void Alert::dismissWithClickedButtonIndex(int index, bool) {
    if (visible_) {
        finish(index, false);
    }
}

void Alert::finish(int index, bool clicked) {
    // The host's list of subviews may hold the last reference, and the members are still needed
    // after removeFromSuperview.
    const auto keepAlive = selfAs(this);
    // Cleared before any callback, so a callback that presses or dismisses again is ignored and
    // the alert finishes once.
    visible_ = false;
    const auto listener = delegate();
    if (clicked && listener) {
        listener->alertClickedButtonAtIndex(*this, index);
    }
    removeFromSuperview();
    if (listener) {
        listener->alertDidDismissWithButtonIndex(*this, index);
    }
    if (clicked && handler_) {
        // Calls a copy, because the handler may set a new handler on this alert while it is
        // running.
        const auto handler = handler_;
        handler(*this, index);
    }
}

std::vector<std::shared_ptr<Alert>> Alert::visibleAlerts(const std::shared_ptr<View>& window) {
    const std::shared_ptr<View> host = window ? window : Window::keyWindow();
    std::vector<std::shared_ptr<Alert>> alerts;
    if (!host) {
        return alerts;
    }
    for (const auto& child : host->subviews()) {
        if (auto alert = std::dynamic_pointer_cast<Alert>(child); alert && alert->isVisible()) {
            alerts.push_back(alert);
        }
    }
    return alerts;
}

}  // namespace ui
