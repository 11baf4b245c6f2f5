/*
 * Reads a face's style from its name by case-sensitive search, so "Foo-BoldOblique" becomes bold
 * italic, and takes line height from TextMetrics.
 */
#include "platform/ui/Font.h"

#include "platform/ui/TextMetrics.h"

namespace ui {

Font Font::named(const std::string& name, double size) {
    const bool bold = name.find("Bold") != std::string::npos;
    const bool italic = name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos;
    return Font(name, size, bold ? Weight::Bold : Weight::Regular, italic);
}

double Font::lineHeight() const {
    return TextMetrics::lineHeight(*this);
}

}  // namespace ui
