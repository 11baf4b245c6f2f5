#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextRange.h"

// Styling parts of attributed text.
namespace lumesca::AttributedStringHelper {

// Gives the characters of `range` the face of `font` by its name and point size.
void addFontAttribute_range(ui::AttributedString& text, const ui::Font& font, ui::TextRange range);

}  // namespace lumesca::AttributedStringHelper
