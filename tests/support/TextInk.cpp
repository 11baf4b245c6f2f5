/*
 * Judges whether a label's text can be read by drawing its window twice, with the label and
 * without it, and counting the pixels that differ inside each character's box. The boxes come from
 * the label's text layout, not from the pictures, so both must use the same scale. The label's
 * hidden flag is changed for the two drawings and then put back.
 */
#include "support/TextInk.h"

#include <algorithm>
#include <cmath>

#include "platform/img/Bitmap.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"

namespace lumesca::test {

std::vector<CharacterBox> characterBoxes(const ui::Label& label, const ui::View& window, double scale) {
    const auto layout = label.textLayout();
    const ui::Rect frame = label.convertRect(label.bounds(), &window);
    const double top = frame.y() + (frame.height() - layout.size.height) / 2;
    std::vector<CharacterBox> boxes;
    for (const auto& line : layout.lines) {
        double x = frame.x();
        if (label.textAlignment() == ui::TextAlignment::Center) {
            x += (frame.width() - line.width) / 2;
        } else if (label.textAlignment() == ui::TextAlignment::Right) {
            x += frame.width() - line.width;
        }
        for (std::size_t index = line.firstGlyph; index < line.endGlyph; ++index) {
            const double advance = layout.glyphs[index].advance;
            // Rounding outwards keeps partly covered pixels in the box: at scale 2 a glyph from x
            // 10.3 to 15.2 spans pixels 20 to 31.
            boxes.push_back({layout.glyphs[index].character, static_cast<int>(std::floor(x * scale)),
                             static_cast<int>(std::floor((top + line.y) * scale)),
                             static_cast<int>(std::ceil((x + advance) * scale)),
                             static_cast<int>(std::ceil((top + line.y + line.height) * scale))});
            x += advance;
        }
    }
    return boxes;
}

std::vector<std::size_t> unreadableCharacters(ui::Label& label, ui::View& window, double scale) {
    ui::GlyphCache glyphs;
    const bool wasHidden = label.isHidden();
    label.setHidden(false);
    const img::Bitmap shown = ui::render(window, scale, glyphs);
    label.setHidden(true);
    const img::Bitmap bare = ui::render(window, scale, glyphs);
    label.setHidden(wasHidden);

    std::vector<std::size_t> unreadable;
    const auto boxes = characterBoxes(label, window, scale);
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const auto& box = boxes[index];
        if (box.character == U' ' || box.character == U'\u3000') {
            continue;
        }
        int changed = 0;
        // Pixels beyond the picture are not read but still count in the box's area, so a character
        // lying mostly outside the window comes out unreadable.
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, shown.height()); ++y) {
            for (int x = std::max(box.left, 0); x < std::min(box.right, shown.width()); ++x) {
                changed += shown.at(x, y) == bare.at(x, y) ? 0 : 1;
            }
        }
        // Multiplying keeps the twentieth in whole numbers: a box of 10 by 20 pixels needs at
        // least 10 changed ones. An empty box counts as unreadable.
        if (box.area() <= 0 || changed * 20 < box.area()) {
            unreadable.push_back(index);
        }
    }
    const auto cut = label.textLayout().ellipsis;
    if (cut && std::find(unreadable.begin(), unreadable.end(), *cut) == unreadable.end()) {
        unreadable.push_back(*cut);
    }
    return unreadable;
}

}  // namespace lumesca::test
