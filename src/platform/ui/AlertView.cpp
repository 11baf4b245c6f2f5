/*
 * Builds the two concrete alerts on the button list of Alert. The constructors only keep the
 * titles; init turns them into buttons, and the order of its addButton calls fixes the indexes.
 * AlertView also owns text fields, made when the style is set and placed by its buildContent
 * whenever the alert is shown.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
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
        // Cancel title No with other title Yes gives No index 0 and Yes index 1. Without a cancel
        // title, Yes is 0 and the cancel index stays kNoButton.
        setCancelButtonIndex(addButton(*cancelTitle_));
    }
    for (auto& other : otherTitles_) {
        addButton(std::move(other));
    }
    otherTitles_.clear();
}

void AlertView::setAlertViewStyle(AlertViewStyle style) {
    style_ = style;
    // Setting a style, even the same one, discards the earlier fields and whatever was typed in
    // them. The new ones appear at the next buildContent.
    fields_.clear();
    const int count = style == AlertViewStyle::Default                 ? 0
                      : style == AlertViewStyle::LoginAndPasswordInput ? 2
                                                                       : 1;
    for (int index = 0; index < count; ++index) {
        auto field = make<TextField>(Rect{0, 0, 240, 30});
        field->setBorderStyle(TextFieldBorderStyle::Line);
        // Only the login style reaches index 1, so its first field is readable and its second
        // hidden.
        field->setSecureTextEntry(style == AlertViewStyle::SecureTextInput || index == 1);
        fields_.push_back(std::move(field));
    }
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(std::size_t index) const {
    return index < fields_.size() ? fields_[index] : nullptr;
}

void AlertView::buildContent() {
    // The base version removes every child, so it has to run before the fields are added.
    Alert::buildContent();
    // With a height of 480 and two fields, y starts at 160 - 80 = 80. The fields sit at 80 and 116
    // and end at 146, above the heading at 160.
    double y = bounds().height() / 3 - 40.0 * static_cast<double>(fields_.size());
    for (const auto& field : fields_) {
        field->setFrame({(bounds().width() - 240) / 2, y, 240, 30});
        addSubview(field);
        y += 36;
    }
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
    // Delete as destructive, Copy as other and Cancel give indexes 0, 1 and 2.
    if (cancelTitle_) {
        setCancelButtonIndex(addButton(*cancelTitle_));
    }
}

bool ActionSheet::showInView(const std::shared_ptr<View>& view) {
    // A null view, or one whose window() is null, makes showOver return false.
    return showOver(view ? view->window() : nullptr);
}

}  // namespace ui
