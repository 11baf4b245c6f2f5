#pragma once

#include <memory>

namespace ui {
class ImageView;
class Label;
class TableViewCell;
}  // namespace ui

namespace lumesca {

// A small holder of a parent's entry row: an icon, a title with a detail line under it, and an arrow at the
// right. The roll-call form has no detail line and centres the title. The row is built in code with the
// layout its designer's file gave it. No screen uses it at present.
class PHomeAndeSchoolCell {
  public:
    static constexpr double kRowHeight = 60;
    // The arrow's right edge lies this far inside the row's right edge.
    static constexpr double kAccessoryInset = 11.5;

    explicit PHomeAndeSchoolCell(bool isRollCall);
    static std::shared_ptr<PHomeAndeSchoolCell> initWithIsRollCall(bool isRollCall);

    std::shared_ptr<ui::TableViewCell> cell;
    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> detailLabel;
    std::shared_ptr<ui::ImageView> accessoryIcon;
};

}  // namespace lumesca
