#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace lumesca {

// A list row that draws one separator line: along its bottom edge (type 0), along its top edge (any other
// type but 2), or none (type 2). The line runs from the left inset to the row's right edge. Main thread only.
class BWBaseTableViewCell : public ui::TableViewCell {
  public:
    static constexpr int kSepLineBottom = 0;
    static constexpr int kSepLineTop = 1;
    static constexpr int kSepLineNone = 2;
    static constexpr const char* kSepLineColor = "#DEDEDE";

    explicit BWBaseTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = {}, int sepLineType = kSepLineBottom);
    void init() override;

    int sepLineType() const { return sepLineType_; }
    void setSepLineType(int type);
    double leftSeplineSpace() const { return leftSeplineSpace_; }
    // An inset beyond the row's width leaves no line to draw: it is kept within the width.
    void setLeftSeplineSpace(double space);
    double sepLineHeight() const { return sepLineHeight_; }
    void setSepLineHeight(double height);
    // None while the type is 2.
    const std::shared_ptr<ui::View>& sepLine() const { return sepLine_; }

    // Places the line for the row's current size, inset, thickness and type.
    void refreshSepLineConstrainsts();
    void layoutSubviews() override;

  private:
    int sepLineType_;
    double leftSeplineSpace_ = 0;
    double sepLineHeight_ = 1.0;
    std::shared_ptr<ui::View> sepLine_;
};

}  // namespace lumesca
