// The section index a table draws down its right edge.

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextDrawing.h"
#include "platform/ui/TextMetrics.h"

namespace ui {
namespace {

Font sectionIndexFont() {
    return Font::boldSystem(11);
}

}  // namespace

// Places the titles as one block centred vertically. With a line height of 13 and 400 points of
// height, 26 titles all fit, take 338 and start 31 down, so title 2 is at 57. Titles beyond those
// that fit have no place.
std::optional<Rect> TableView::rectForSectionIndexTitle(std::size_t index) const {
    const Rect shown = bounds();
    const double lineHeight = sectionIndexFont().lineHeight();
    // The line height is a divisor below, so zero has to be turned away here.
    if (index >= indexTitles_.size() || lineHeight <= 0) {
        return std::nullopt;
    }
    const auto fitting = static_cast<std::size_t>(shown.height() / lineHeight);
    const std::size_t drawn = std::min(indexTitles_.size(), fitting);
    if (index >= drawn) {
        return std::nullopt;
    }
    // Counting from the bounds' own origin keeps the index within the shown part when that origin
    // is not zero.
    const double top = shown.y() + (shown.height() - static_cast<double>(drawn) * lineHeight) / 2;
    return Rect{shown.maxX() - kSectionIndexWidth, top + static_cast<double>(index) * lineHeight,
                kSectionIndexWidth, lineHeight};
}

void TableView::drawSectionIndex(Canvas& canvas) const {
    if (indexTitles_.empty()) {
        return;
    }
    const Rect shown = bounds();
    canvas.fillRect({shown.maxX() - kSectionIndexWidth, shown.y(), kSectionIndexWidth, shown.height()},
                    sectionIndexBackgroundColor_);
    const Font font = sectionIndexFont();
    for (std::size_t index = 0; index < indexTitles_.size(); ++index) {
        const auto place = rectForSectionIndexTitle(index);
        if (!place) {
            // Once one title has no room, no later one has, so the loop can end.
            break;
        }
        const auto layout =
            TextMetrics::layout(TextMetrics::glyphs(indexTitles_[index], font), 0, 1, 0, font.lineHeight());
        drawText(canvas, layout, *place, TextAlignment::Center, [this, &font](std::size_t) {
            return CharacterStyle{font, sectionIndexColor_, std::nullopt, std::nullopt};
        });
    }
}

}  // namespace ui
