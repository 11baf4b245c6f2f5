/*
 * A search field with an optional cancel button, which turns the events of its inner text field
 * into calls on its own delegate. init() builds both controls and makes the bar the field's
 * delegate; text, placeholder and typing then pass straight through to the field. With no delegate
 * set, editing is allowed and the events go unreported.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/Button.h"

namespace ui {

void SearchBar::init() {
    View::init();
    setBackgroundColor(Color::rgb(201, 201, 206));
    field_ = make<TextField>();
    field_->setBorderStyle(TextFieldBorderStyle::RoundedRect);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setBackgroundColor(Color::white());
    field_->setFont(Font::system(14));
    // The pointer shares ownership with the bar while pointing at its TextFieldDelegate part.
    field_->setDelegate(
        std::shared_ptr<TextFieldDelegate>(selfAs(this), static_cast<TextFieldDelegate*>(this)));
    // The actions hold the bar weakly: the bar owns these controls, so a strong capture would form
    // a cycle and keep it alive.
    std::weak_ptr<SearchBar> weak = selfAs(this);
    field_->addAction(ControlEvent::EditingChanged, [weak](Control&) {
        if (auto bar = weak.lock()) {
            bar->reportChange();
        }
    });
    cancel_ = make<Button>(Rect{}, ButtonType::System);
    cancel_->setTitle("取消");
    cancel_->setHidden(true);
    cancel_->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto bar = weak.lock()) {
            if (auto listener = bar->delegate()) {
                listener->cancelButtonClicked(*bar);
            }
        }
    });
    addSubview(field_);
    addSubview(cancel_);
}

std::string SearchBar::text() const {
    return field_->text();
}

void SearchBar::setText(std::string text) {
    field_->setText(std::move(text));
}

std::string SearchBar::placeholder() const {
    return field_->placeholder();
}

void SearchBar::setPlaceholder(std::string placeholder) {
    field_->setPlaceholder(std::move(placeholder));
}

void SearchBar::setShowsCancelButton(bool shows) {
    showsCancel_ = shows;
    cancel_->setHidden(!shows);
    // The field's width depends on whether the button shows.
    setNeedsLayout();
}

void SearchBar::typeText(std::string_view text) {
    field_->typeText(text);
}

void SearchBar::deleteBackward() {
    field_->deleteBackward();
}

// In a bar 320 by 44 the field is 304 wide, or 244 with the button shown, which then starts at
// 260, 8 past the field's end.
void SearchBar::layoutSubviews() {
    const double cancelWidth = showsCancel_ ? 60 : 0;
    field_->setFrame({8, 8, bounds().width() - 16 - cancelWidth, bounds().height() - 16});
    cancel_->setFrame({bounds().width() - cancelWidth, 0, cancelWidth, bounds().height()});
}

bool SearchBar::textFieldShouldBeginEditing(TextField&) {
    const auto listener = delegate();
    return !listener || listener->searchBarShouldBeginEditing(*this);
}

void SearchBar::textFieldDidBeginEditing(TextField&) {
    if (auto listener = delegate()) {
        listener->searchBarTextDidBeginEditing(*this);
    }
}

void SearchBar::textFieldDidEndEditing(TextField&) {
    if (auto listener = delegate()) {
        listener->searchBarTextDidEndEditing(*this);
    }
}

// The delegate can refuse an edit here, before it is made; reportChange() tells it of the text
// afterwards.
bool SearchBar::shouldChangeCharacters(TextField&, TextRange range, const std::string& replacement) {
    const auto listener = delegate();
    return !listener || listener->shouldChangeText(*this, range, replacement);
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    if (auto listener = delegate()) {
        listener->searchButtonClicked(*this);
    }
    // The answer is the same whether or not a delegate heard the click.
    return true;
}

void SearchBar::reportChange() {
    if (auto listener = delegate()) {
        listener->textDidChange(*this, text());
    }
}

}  // namespace ui
