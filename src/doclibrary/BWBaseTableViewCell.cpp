/*
 * Keeps one separator line in a row in step with its type, inset, thickness and size. The setters
 * store their value and then call refreshSepLineConstrainsts, which creates the line when needed
 * and recomputes its whole frame.
 */
#include "doclibrary/BWBaseTableViewCell.h"

#include <algorithm>

#include "foundation/ColorExpanded.h"

namespace lumesca {

BWBaseTableViewCell::BWBaseTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                         int sepLineType)
    : TableViewCell(style, std::move(reuseIdentifier)), sepLineType_(sepLineType) {}

void BWBaseTableViewCell::init() {
    TableViewCell::init();
    refreshSepLineConstrainsts();
}

void BWBaseTableViewCell::setSepLineType(int type) {
    if (type == sepLineType_) {
        return;
    }
    // Stored before the refresh, which reads it to choose the edge.
    sepLineType_ = type;
    if (type == kSepLineNone) {
        // The view is dropped, not hidden; a later change to another type makes a new one.
        if (sepLine_) {
            sepLine_->removeFromSuperview();
            sepLine_.reset();
        }
        return;
    }
    refreshSepLineConstrainsts();
}

void BWBaseTableViewCell::setLeftSeplineSpace(double space) {
    leftSeplineSpace_ = std::max(0.0, space);
    if (sepLineType_ != kSepLineNone) {
        refreshSepLineConstrainsts();
    }
}

void BWBaseTableViewCell::setSepLineHeight(double height) {
    sepLineHeight_ = height;
    if (sepLineType_ != kSepLineNone) {
        refreshSepLineConstrainsts();
    }
}

void BWBaseTableViewCell::refreshSepLineConstrainsts() {
    if (sepLineType_ == kSepLineNone) {
        return;
    }
    if (!sepLine_) {
        sepLine_ = ui::make<ui::View>();
        sepLine_->setBackgroundColor(
            ColorExpanded::colorWithHexString(kSepLineColor).value_or(ui::Color::lightGray()));
        contentView()->addSubview(sepLine_);
    }
    const ui::Rect bounds = this->bounds();
    // An inset of 400 in a row 320 wide becomes 320, giving a line of zero width instead of a
    // negative one.
    const double left = std::min(leftSeplineSpace_, bounds.width());
    // A row 44 high with a line of 1 puts a bottom line at 43.
    const double top = sepLineType_ == kSepLineBottom ? bounds.height() - sepLineHeight_ : 0;
    sepLine_->setFrame({left, top, bounds.width() - left, sepLineHeight_});
}

void BWBaseTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The row's size may have changed, and the line's frame is computed from it.
    refreshSepLineConstrainsts();
}

}  // namespace lumesca
