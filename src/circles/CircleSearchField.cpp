/*
 * Styles a search field once in init and then reacts to its own editing events as its delegate.
 * Beginning to edit removes the hint, ending brings it back, and return ends the editing.
 */
#include "circles/CircleSearchField.h"

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace lumesca {
namespace {

// The platform's placeholder grey is lost on the field's green: the hint is white, like the typed text.
ui::AttributedString circleSearchPlaceholder() {
    return ui::AttributedString(CircleSearchField::kPlaceholder,
                                {.font = ui::Font::system(15), .foregroundColor = ui::Color::white()});
}

}  // namespace

void CircleSearchField::init() {
    ui::TextField::init();
    setBackgroundColor(ui::Color::rgb(29, 177, 106));
    setTextColor(ui::Color::white());
    setCornerRadius(4);
    setClipsToBounds(true);
    setFont(ui::Font::system(15));
    setAttributedPlaceholder(circleSearchPlaceholder());
    setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    auto magnifier = ui::make<ui::ImageView>(ui::Rect{0, 0, 18, 18});
    magnifier->setImage(ui::Image::named("search.png"));
    setLeftView(magnifier, ui::TextFieldViewMode::Always);
    // The delegate is this same field, so it is passed weakly; a strong reference would make the
    // field own itself.
    setDelegate(std::weak_ptr<ui::TextFieldDelegate>(selfAs(this)));
}

void CircleSearchField::textFieldDidBeginEditing(ui::TextField& field) {
    field.setPlaceholder("");
}

void CircleSearchField::textFieldDidEndEditing(ui::TextField& field) {
    // The hint was replaced by a plain empty one, so it is rebuilt with its font and colour.
    field.setAttributedPlaceholder(circleSearchPlaceholder());
}

bool CircleSearchField::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // The keyboard is already dismissed above, so the field's own handling of return is declined.
    return false;
}

}  // namespace lumesca
