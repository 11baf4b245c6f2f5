/*
 * Keeps one line of text and a selection in UTF-16 units, applies edits and focus changes to them,
 * and draws the result. Typing and deleting run through replace, where the delegate can refuse,
 * while setText writes directly. Taking and giving up focus first asks the delegate, then leaves
 * the change to Control; the two did hooks set the editing flag, report, and show or hide the
 * keyboard. Drawing reads this same state, with the flag deciding whether a caret appears.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextDrawing.h"
#include "platform/ui/TextKeys.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf16Text.h"

namespace ui {

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // The caret counts UTF-16 units, not bytes: after an emoji of four UTF-8 bytes it stands at 2.
    selection_ = {utf16::length(text_), 0};
}

void TextField::setLeftView(std::shared_ptr<View> view, TextFieldViewMode) {
    if (leftView_) {
        leftView_->removeFromSuperview();
    }
    leftView_ = std::move(view);
    if (leftView_) {
        addSubview(leftView_);
        setNeedsLayout();
    }
}

void TextField::layoutSubviews() {
    View::layoutSubviews();
    if (leftView_) {
        const Rect own = leftView_->frame();
        // Only y is changed: a view 20 high in a field of 44 goes to 12 and keeps its own x and
        // size.
        leftView_->setFrame({own.x(), (bounds().height() - own.height()) / 2, own.width(), own.height()});
    }
}

void TextField::reloadInputViews() {
    // Without focus nothing needs doing, as didBecomeFirstResponder passes the current input views
    // when focus comes.
    if (isFirstResponder()) {
        Keyboard::shared().show(inputView_, accessoryView_);
    }
}

void TextField::setSelectedRange(TextRange range) {
    selection_ = utf16::wholeCharacters(text_, range);
}

// The delegate is asked about the range fitted to whole characters, while the old text still
// stands. A refusal returns before anything is changed or sent.
bool TextField::replace(TextRange range, const std::string& replacement) {
    const TextRange whole = utf16::wholeCharacters(text_, range);
    // A listener may let go of the field during the calls below; this reference holds it and also
    // serves as the notification's object.
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate();
        listener && !listener->shouldChangeCharacters(*this, whole, replacement)) {
        return false;
    }
    text_ = utf16::replace(text_, whole, replacement);
    // The caret lands after the inserted text: replacing {1, 2} in "abcd" with "X" gives "aXd" and
    // a caret at 2.
    selection_ = {whole.location + utf16::length(replacement), 0};
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    os::Notification notification{kTextFieldTextDidChangeNotification, keepAlive, nullptr, this};
    os::NotificationCenter::defaultCenter().post(notification);
    return true;
}

void TextField::typeText(std::string_view text) {
    // Each key is a separate question, so a refused one does not stop the rest: "a1b" with digits
    // refused leaves "ab". selection_ is read anew each time because the last key moved it.
    for (const auto& key : keysOf(text)) {
        replace(selection_, key);
    }
}

void TextField::deleteBackward() {
    if (selection_.length > 0) {
        replace(selection_, "");
    } else if (selection_.location > 0) {
        // Names just the one unit before the caret, which may be half of a surrogate pair, and
        // relies on replace to fit it to whole characters. At location 0 there is nothing to
        // delete.
        replace({selection_.location - 1, 1}, "");
    }
}

void TextField::pressReturn() {
    // The delegate may release the field while answering, and the event below still needs it.
    const auto keepAlive = selfAs(this);
    if (auto listener = delegate(); listener && !listener->textFieldShouldReturn(*this)) {
        return;
    }
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
}

bool TextField::clear() {
    // Clearing has its own question and does not go through shouldChangeCharacters.
    if (auto listener = delegate(); listener && !listener->textFieldShouldClear(*this)) {
        return false;
    }
    text_.clear();
    selection_ = {};
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::becomeFirstResponder() {
    // A field that already has focus agrees at once, without asking the delegate or reporting a
    // second beginning.
    if (isFirstResponder()) {
        return true;
    }
    // Tested before the delegate, so it is not asked about a field that is disabled or has no
    // window.
    if (!canBecomeFirstResponder() || !responderWindow()) {
        return false;
    }
    if (auto listener = delegate(); listener && !listener->textFieldShouldBeginEditing(*this)) {
        return false;
    }
    // Taking focus can make another field resign, which hides the keyboard, before this one shows
    // it. Both calls fall between the begin and the end of the hand-over, so no return may be put
    // between them.
    Keyboard::shared().beginHandOver();
    const bool became = Control::becomeFirstResponder();
    Keyboard::shared().endHandOver();
    return became;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    if (auto listener = delegate(); listener && !listener->textFieldShouldEndEditing(*this)) {
        return false;
    }
    return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    // The flag and caret are set before the reports, so the delegate sees a field in editing and a
    // selection it sets is kept.
    editing_ = true;
    selection_ = {utf16::length(text_), 0};
    if (auto listener = delegate()) {
        listener->textFieldDidBeginEditing(*this);
    }
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    // Comes last so that an input view set by the delegate or an event handler above is the one
    // shown.
    Keyboard::shared().show(inputView_, accessoryView_);
}

void TextField::didResignFirstResponder() {
    editing_ = false;
    if (auto listener = delegate()) {
        listener->textFieldDidEndEditing(*this);
    }
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    Keyboard::shared().hide();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    // Left in place, the attributed placeholder would go on lending its colours to the new plain
    // text.
    attributedPlaceholder_.reset();
}

void TextField::setAttributedPlaceholder(AttributedString placeholder) {
    // Copied before the move below empties the argument; displayedText reads only this plain form.
    placeholder_ = placeholder.string();
    attributedPlaceholder_ = std::move(placeholder);
}

std::string TextField::displayedText() const {
    // Tested before secure entry, so a placeholder stays readable in a password field.
    if (text_.empty()) {
        return placeholder_;
    }
    if (secure_) {
        std::string dots;
        // One dot per UTF-16 unit, so an emoji of two units shows as two.
        for (std::size_t i = 0; i < utf16::length(text_); ++i) {
            dots += "\xE2\x80\xA2";
        }
        return dots;
    }
    return text_;
}

Rect TextField::drawBorder(Canvas& canvas) const {
    constexpr double kRoundedRectRadius = 5;
    constexpr double kRoundedRectTextInset = 7;
    // A hairline: one pixel whatever the scale.
    const double hairline = 1.0 / canvas.scale();
    switch (borderStyle_) {
        case TextFieldBorderStyle::RoundedRect:
            canvas.fillRoundedRect(bounds(), kRoundedRectRadius, Color::white());
            canvas.strokeRoundedRect(bounds(), kRoundedRectRadius, hairline, Color::rgb(204, 204, 204));
            // The text area loses 7 on both sides: a field 200 wide leaves 186, starting at 7.
            return bounds().insetBy({0, kRoundedRectTextInset, 0, kRoundedRectTextInset});
        case TextFieldBorderStyle::Line:
            canvas.strokeRect(bounds(), hairline, Color::darkGray());
            return bounds();
        case TextFieldBorderStyle::None:
        case TextFieldBorderStyle::Bezel:
            break;
    }
    return bounds();
}

void TextField::drawContent(Canvas& canvas) const {
    Rect area = drawBorder(canvas);
    // The text starts where the left view (a magnifier, a margin) ends, as the phone's text rect does.
    if (leftView_ && !leftView_->isHidden()) {
        // Clamping keeps the width from going negative under a wide left view, and keeps the
        // border's inset when the view ends before it.
        const double start = std::clamp(leftView_->frame().maxX(), area.minX(), area.maxX());
        area = {start, area.y(), area.maxX() - start, area.height()};
    }
    const bool showsPlaceholder = text_.empty();
    const Color color = showsPlaceholder ? Color::rgb(199, 199, 205) : textColor_;
    const auto layout =
        TextMetrics::layout(TextMetrics::glyphs(displayedText(), font_), 0, 1, 0, font_.lineHeight());
    drawText(canvas, layout, area, alignment_, [this, &color, showsPlaceholder](std::size_t utf16Index) {
        // With no text the layout is made from the placeholder, so the indexes match the
        // attributed string's.
        const bool ownColour = showsPlaceholder && attributedPlaceholder_;
        return CharacterStyle{
            font_,
            ownColour ? attributedPlaceholder_->attributesAt(utf16Index).foregroundColor.value_or(color)
                      : color,
            std::nullopt, std::nullopt};
    });
    if (!editing_) {
        return;
    }
    // The caret: two points wide, a line high, in the phone's tint blue, where the next character goes.
    const double typedWidth = text_.empty() ? 0 : layout.size.width;
    // An empty field counts as width 0, which keeps the caret off the placeholder's far end.
    double x = area.x() + typedWidth;
    if (alignment_ == TextAlignment::Center) {
        // Centred text ends half its width past the middle: 60 wide in an area from 0 to 200, it
        // puts the caret at 130.
        x = area.midX() + typedWidth / 2;
    } else if (alignment_ == TextAlignment::Right) {
        // Right-aligned text ends at the edge, so the caret steps back by its own width to stay
        // inside the area.
        x = area.maxX() - 2;
    }
    const double height = font_.lineHeight();
    canvas.fillRect({x, area.midY() - height / 2, 2, height}, Color::rgb(0, 122, 255));
}

}  // namespace ui
