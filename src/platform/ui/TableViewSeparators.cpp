// What a table draws over its rows: the lines between them (the section index is in TableViewSectionIndex).

#include "platform/ui/Canvas.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

void TableView::drawAboveSubviews(Canvas& canvas) const {
    drawSeparators(canvas);
    drawSectionIndex(canvas);
}

void TableView::drawSeparators(Canvas& canvas) const {
    if (separatorStyle_ == TableViewCellSeparatorStyle::None) {
        return;
    }
    // One pixel, the phone's hairline.
    const double thickness = 1.0 / canvas.scale();
    for (const auto& [path, cell] : visible_) {
        // Between rows: the last row of a section has none under it.
        if (cell->isHidden() || path.row + 1 >= numberOfRows(path.section)) {
            continue;
        }
        const Rect row = cell->frame();
        const double left = row.minX() + separatorInset_.left;
        const double right = row.maxX() - separatorInset_.right;
        if (right > left) {
            canvas.fillRect({left, row.maxY() - thickness, right - left, thickness}, separatorColor_);
        }
    }
}

}  // namespace ui
