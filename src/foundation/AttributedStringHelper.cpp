#include "foundation/AttributedStringHelper.h"

namespace lumesca::AttributedStringHelper {

void addFontAttribute_range(ui::AttributedString& text, const ui::Font& font, ui::TextRange range) {
    // The face is looked up again by name, as the text layout's own fonts are: a system font keeps its
    // style through its name.
    text.addFont(range, ui::Font::named(font.name(), font.pointSize()));
}

}  // namespace lumesca::AttributedStringHelper
