/*
 * Marks the name under a finger on a comma-separated praise line and takes the mark away again.
 * The touched index is widened to the stretch between commas, and the remembered range tells a
 * touch within the same name from a move to another one.
 */
#include "classspace/ClassSpacePraiseLineHighlight.h"

#include <string>
#include <utility>

#include "foundation/Utf16.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace lumesca {

ui::TextRange classSpacePraiserRangeAt(std::string_view line, std::size_t index) {
    const std::u16string units = Utf16::fromUtf8(line);
    if (index >= units.size()) {
        return ui::TextRange::notFound();
    }
    // The index 0 case keeps index - 1 from wrapping round. In "abc,de", index 4 finds the comma
    // at 3 and gives {4, 2}; index 3, the comma itself, is searched from 2 and gives {0, 3}, the
    // name before it.
    const std::size_t commaBefore = index == 0 ? std::u16string::npos : units.rfind(u',', index - 1);
    const std::size_t start = commaBefore == std::u16string::npos ? 0 : commaBefore + 1;
    const std::size_t commaAfter = units.find(u',', index);
    const std::size_t end = commaAfter == std::u16string::npos ? units.size() : commaAfter;
    return {start, end - start};
}

void ClassSpacePraiseLineHighlight::highlightWordContainingCharacterAtIndex(std::size_t index) {
    ui::Label* const label = praiseLineLabel();
    if (!label) {
        return;
    }
    const ui::TextRange stretch = classSpacePraiserRangeAt(label->text(), index);
    if (stretch.isNotFound()) {
        removeHighlight();
        return;
    }
    if (stretch.location == highlightedRange_.location) {
        return;
    }
    // Drawing the plain line first means the text read next carries no red from the earlier name.
    removeHighlight();
    auto line = label->attributedText().value_or(ui::AttributedString(label->text()));
    line.addBackgroundColor(stretch, ui::Color::red());
    label->setAttributedText(std::move(line));
    highlightedRange_ = stretch;
}

void ClassSpacePraiseLineHighlight::removeHighlight() {
    if (highlightedRange_.isNotFound()) {
        return;
    }
    highlightedRange_ = ui::TextRange::notFound();
    showPlainPraiseLine();
}

}  // namespace lumesca
