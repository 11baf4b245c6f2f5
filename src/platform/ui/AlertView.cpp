#include "platform/ui/AlertView.h"

#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace ui {

AlertView::AlertView(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : message_(std::move(message)),
      cancelTitle_(std::move(cancelButtonTitle)),
      otherTitles_(std::move(otherButtonTitles)) {
    setTitle(std::move(title));
}

void AlertView::init() {
    Alert::init();
    if (cancelTitle_) {
        setCancelButtonIndex(addButton(*cancelTitle_));
    }
    for (auto& other : otherTitles_) {
        addButton(std::move(other));
    }
    otherTitles_.clear();
}

std::string AlertView::displayedText() const {
    return message().empty() ? title() : title() + "\n" + message();
}

ActionSheet::ActionSheet(std::string title, std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : cancelTitle_(std::move(cancelButtonTitle)),
      destructiveTitle_(std::move(destructiveButtonTitle)),
      otherTitles_(std::move(otherButtonTitles)) {
    setTitle(std::move(title));
}

void ActionSheet::init() {
    Alert::init();
    if (destructiveTitle_) {
        destructiveIndex_ = addButton(*destructiveTitle_);
    }
    for (auto& other : otherTitles_) {
        addButton(std::move(other));
    }
    otherTitles_.clear();
    if (cancelTitle_) {
        setCancelButtonIndex(addButton(*cancelTitle_));
    }
}

bool ActionSheet::showInView(const std::shared_ptr<View>& view) {
    return showOver(view ? view->window() : nullptr);
}

}  // namespace ui
