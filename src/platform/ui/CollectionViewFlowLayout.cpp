/*
 * Places items in a single pass: `cross` moves from line to line through each section's header,
 * insets and items, while `along` moves within the current line. Both scroll directions share the
 * arithmetic, since only the choice of width or height and the flip of each finished rect depend
 * on the direction. A section without items still adds its entry to the headers and items, so both
 * can be indexed by section.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

namespace ui {

CollectionViewFlowLayout::Result CollectionViewFlowLayout::layout(const std::vector<int>& itemsPerSection,
                                                                  Size bounds, const Sizing& sizing) const {
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    // Work in (along the line, across lines) coordinates and flip at the end for horizontal scrolling.
    auto flip = [vertical](Rect rect) {
        return vertical ? rect : Rect{rect.y(), rect.x(), rect.height(), rect.width()};
    };
    const double lineLength = vertical ? bounds.width : bounds.height;
    Result result;
    double cross = 0;
    for (int section = 0; section < static_cast<int>(itemsPerSection.size()); ++section) {
        const EdgeInsets inset = sizing.sectionInset ? sizing.sectionInset(section) : sectionInset;
        const double lineSpacing =
            sizing.minimumLineSpacing ? sizing.minimumLineSpacing(section) : minimumLineSpacing;
        const double itemSpacing = sizing.minimumInteritemSpacing ? sizing.minimumInteritemSpacing(section)
                                                                  : minimumInteritemSpacing;
        const Size header = sizing.headerSize ? sizing.headerSize(section) : headerReferenceSize;
        const double headerDepth = vertical ? header.height : header.width;
        // The empty rect is a placeholder that keeps the headers in step with the section numbers.
        result.headers.push_back(headerDepth > 0 ? flip(Rect{0, cross, lineLength, headerDepth}) : Rect{});
        cross += headerDepth;

        const double start = vertical ? inset.left : inset.top;
        const double end = lineLength - (vertical ? inset.right : inset.bottom);
        cross += vertical ? inset.top : inset.left;
        double along = start;
        double lineDepth = 0;
        bool lineEmpty = true;
        std::vector<Rect> items;
        for (int item = 0; item < itemsPerSection[static_cast<std::size_t>(section)]; ++item) {
            const Size size = sizing.itemSize ? sizing.itemSize({section, item}) : itemSize;
            const double length = vertical ? size.width : size.height;
            const double depth = vertical ? size.height : size.width;
            // With a line of 320, no insets, items 100 long and spacing 10, the third item ends at
            // 210 + 10 + 100 = 320 and stays; the fourth wraps. The small tolerance keeps rounding
            // errors from wrapping an exact fit. An item longer than the line is placed alone,
            // because an empty line never wraps.
            if (!lineEmpty && along + itemSpacing + length > end + 1e-9) {
                cross += lineDepth + lineSpacing;
                along = start;
                lineDepth = 0;
                lineEmpty = true;
            }
            if (!lineEmpty) {
                along += itemSpacing;
            }
            items.push_back(flip(Rect{along, cross, length, depth}));
            along += length;
            lineDepth = std::max(lineDepth, depth);
            lineEmpty = false;
        }
        // Wrapping adds the depth of finished lines only, so the last line is added here, without
        // line spacing after it.
        cross += lineDepth + (vertical ? inset.bottom : inset.right);
        result.items.push_back(std::move(items));
    }
    result.contentSize = vertical ? Size{bounds.width, cross} : Size{cross, bounds.height};
    return result;
}

}  // namespace ui
